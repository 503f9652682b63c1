#include "platform/gui/Memo.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>

TMemo::TMemo(QWidget* AOwner) : TWinControl(AOwner), FEdit(new QPlainTextEdit(this)) {
  Set_ParentColor(false);
  Set_Color(clWindow);
  FEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The platform's memo: no scroll bars unless asked for, text one pixel inside the border.
  FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FEdit->document()->setDocumentMargin(1);
  SetBounds(0, 0, 185, 89);
  Look_Changed();
}

std::vector<std::string> TMemo::Lines() const {
  std::vector<std::string> Result;
  const QStringList List = FEdit->toPlainText().split('\n');
  for (const QString& Line : List)
    Result.push_back(Line.toStdString());
  return Result;
}

void TMemo::Set_Lines(const std::vector<std::string>& Value) {
  QStringList List;
  for (const std::string& Line : Value)
    List << QString::fromStdString(Line);
  FEdit->setPlainText(List.join('\n'));
}

bool TMemo::ReadOnly() const {
  return FEdit->isReadOnly();
}

void TMemo::Set_ReadOnly(bool Value) {
  FEdit->setReadOnly(Value);
}

void TMemo::Look_Changed() {
  QPalette Palette = FEdit->palette();
  Palette.setColor(QPalette::Base, Color_To_QColor(Color()));
  Palette.setColor(QPalette::Text, Color_To_QColor(Font->Color()));
  FEdit->setPalette(Palette);
  FEdit->setFont(Font->To_QFont());
}

void TMemo::resizeEvent(QResizeEvent* Event) {
  TWinControl::resizeEvent(Event);
  FEdit->setGeometry(0, 0, width(), height());
}
