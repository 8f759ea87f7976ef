// Stand-ins for handlers that the file-commands, toolbar and Start work defines in its own files,
// only so that the window links meanwhile. Delete an entry when its real definition lands, and
// this file (and its line in CMakeLists.txt) when it is empty.
#include "editor/form_dialog.h"

void TFormDialog::UpdateEditFont() {}
void TFormDialog::UpdateToolbar() {}
void TFormDialog::MmoTextKeyPress() {}
void TFormDialog::MmoTextKeyUp() {}
void TFormDialog::ColorChanged() {}
bool TFormDialog::CheckSave() { return true; }
bool TFormDialog::DoSaveText() { return false; }
void TFormDialog::BtnNewClick() {}
void TFormDialog::BtnLoadClick() {}
void TFormDialog::BtnSaveClick() {}
void TFormDialog::BtnSaveAsClick() {}
void TFormDialog::BtnStartClick() {}
bool TFormDialog::ExecProcess(const std::string&, const std::vector<std::string>&) { return false; }
void TFormDialog::TmrEnableTimer() {}
void TFormDialog::Label14Click() {}
