// Text of any content read as a pasted stage code, link or stage line. A
// stage read is 216 digits, and its code is the one the text held; a
// refusal has a sentence of valid UTF-8 in both languages. A stage made of
// the input's bytes reads back from its code, no longer than the longest.
// Inputs that start as a code are read again with their check made right.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/stage_code.h"
#include "editor/stage_file.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckText(const std::string& text) {
  Check(!text.empty());
  for (std::string_view rest = text; !rest.empty();) {
    uint32_t codePoint = 0;
    const size_t length = Utf8SequenceLength(rest, codePoint);
    Check(length > 0);
    rest.remove_prefix(length);
  }
}

void CheckRead(const TStageRead& read, std::string_view input, bool fromCode) {
  if (!read.Ok()) {
    Check(read.Stage.empty());
    CheckText(StageCodeErrorText(*read.Error));
    CheckText(StageCodeErrorText(*read.Error, TMessageLanguage::English));
    return;
  }
  Check(IsValidStageLine(read.Stage));
  const std::string code = EncodeStageCode(read.Stage);
  // One stage, one code: what was accepted is what the writer writes.
  if (fromCode) Check(input.find(code) != std::string_view::npos);
  const TStageRead again = ReadStageCode(code);
  Check(again.Ok() && again.Stage == read.Stage);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const TStageRead code = ReadStageCode(input);
  CheckRead(code, input, true);
  const TStageRead text = ReadStageText(input);
  CheckRead(text, input, false);
  StageArgumentKind(input);

  // The same with its check made right, so that any bits reach the payload's
  // reader: what it takes is still what the writer writes.
  if (input.starts_with(StageCodePrefix) && size >= size_t(StageCodeCheckLength)) {
    const std::string_view body = input.substr(0, size - size_t(StageCodeCheckLength));
    const std::string checked = std::string(body) + StageCodeCheck(body);
    CheckRead(ReadStageCode(checked), checked, true);
  }

  // The bytes as a stage: a high bit gives a tile, the rest are empty.
  if (size == 0) return 0;
  std::string stage(size_t(StageLength), '0');
  for (size_t i = 0; i < stage.size(); ++i) {
    const uint8_t byte = data[i % size];
    if (byte & 0x80) stage[i] = char('0' + byte % 10);
  }
  const std::string written = EncodeStageCode(stage);
  Check(written.size() <= size_t(MaxStageCodeLength));
  const TStageRead read = ReadStageCode(written);
  Check(read.Ok() && read.Stage == stage);
  return 0;
}
