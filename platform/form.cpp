// The form base: window placement kept around the full-screen switch.
#include "platform/form.h"

#include "platform/backend.h"

void TDXForm::StoreWindow() { backend_.StoreWindowPlacement(); }

void TDXForm::RestoreWindow() { backend_.RestoreWindowPlacement(); }
