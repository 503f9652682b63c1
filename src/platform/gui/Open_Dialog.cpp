#include "platform/gui/Open_Dialog.h"
#include "platform/gui/Gui_State.h"
#include "platform/gui/Mouse_Capture.h"

#include <QFileDialog>

TOpen_Dialog_Answer Set_Open_Dialog_Answer(TOpen_Dialog_Answer Hook) {
  TOpen_Dialog_Answer Previous = std::move(Gui_State.Open_Dialog_Answer);
  Gui_State.Open_Dialog_Answer = std::move(Hook);
  return Previous;
}

bool TOpenDialog::Execute() {
  if (Gui_State.Open_Dialog_Answer)
    return Gui_State.Open_Dialog_Answer(*this);
  QFileDialog Dialog(FOwner, QString::fromStdString(Title), QString::fromStdString(InitialDir));
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.setAcceptMode(Saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  Dialog.setOption(QFileDialog::DontUseNativeDialog);
  Dialog.setOption(QFileDialog::DontConfirmOverwrite, Saving);
  if (!Filter.empty()) {
    // "desc|mask|desc|mask" becomes Qt's "desc (mask);;desc (mask)".
    QStringList Parts = QString::fromStdString(Filter).split('|');
    QStringList Filters;
    for (int I = 0; I + 1 < Parts.size(); I += 2)
      Filters << Parts[I].trimmed() + " (" + QString(Parts[I + 1]).replace(';', ' ') + ")";
    Dialog.setNameFilters(Filters);
  }
  if (!FileName.empty())
    Dialog.selectFile(QString::fromStdString(FileName));
  ReleaseCapture();
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return false;
  FileName = Dialog.selectedFiles().first().toStdString();
  return true;
}
