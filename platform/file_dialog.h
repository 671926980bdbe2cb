// The open and save dialogs as components on the form.
#pragma once
#include <string>

#include "platform/application.h"

class TOpenDialog {
 public:
  explicit TOpenDialog(TApplication& app) : app_(app) {}
  std::string Filter;
  std::string FileName;
  // Shows the dialog; true with FileName set on OK, false on cancel.
  bool Execute() { return app_.OpenFileDialog(Filter, FileName); }
 private:
  TApplication& app_;
};

class TSaveDialog {
 public:
  explicit TSaveDialog(TApplication& app) : app_(app) {}
  std::string Filter;
  std::string DefaultExt;
  std::string FileName;
  bool Execute() { return app_.SaveFileDialog(Filter, DefaultExt, FileName); }
 private:
  TApplication& app_;
};
