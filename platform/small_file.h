// Small files the game keeps (the progress record, stage files) and the
// music file: read and written safely whatever lies under their names. Every
// path is a full path; nothing here knows where the files live.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/errors.h"

// A read or write that failed: the file, the step ("open", "read",
// "create", "write", "flush", "close", "rename", "flush folder") and the
// system's error. The message reads "<path> (<step>: <reason>)"; callers put
// it in the player's words.
class ESmallFileError : public EInOutError {
 public:
  ESmallFileError(const std::string& path, const std::string& step, int error);
  const std::string& Step() const { return step_; }
  // The system's error number; 0 when the file exists but is no regular file.
  int Error() const { return error_; }
  // The system's words for Error().
  std::string Reason() const;

 private:
  std::string step_;
  int error_;
};

// At most `limit` bytes from the start of the regular file at path (links
// are followed). Special files (FIFO, device, socket, folder) are refused at
// once without waiting, and nothing past `limit` is read, so a huge or
// endless file costs no more than a small one. Throws ESmallFileError.
std::string ReadSmallFile(const std::string& path, size_t limit);
// The same read for a file whose absence means "nothing kept yet" (the
// progress and records files): empty where ReadSmallFile would throw.
std::optional<std::string> ReadSmallFileIfAny(const std::string& path, size_t limit);

// Makes the bytes to write. Called after the temporary file exists, and
// again once they are flushed, just before the rename: when the second call
// gives other bytes (it read the file being replaced, and that changed
// meanwhile), those are written instead.
using TSmallFileContent = std::function<std::string()>;

// Writes the file at path so that it is replaced whole or not at all: a
// temporary file of a fresh name beside it, made exclusively (never through
// a link or an existing file), written, flushed to disk and renamed over
// path; then the folder is flushed. A link at path is replaced, not
// followed. A replaced file keeps its permission bits; a new one gets the
// umask's. Refused, leaving everything as it was: a target that exists and
// may not be written (read-only), a folder, or any other special file.
// Where the folder takes no new file but the existing target may be
// written, the target is rewritten in place, as a plain create would.
// Throws ESmallFileError (or what content throws); on failure no temporary
// file is left behind.
void WriteSmallFile(const std::string& path, const TSmallFileContent& content);
