#include "platform/gui/Edit.h"

#include "platform/gui/Dispatch.h"
#include "platform/gui/Keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>

// The Qt field, which hands its keys, its right-button releases and its focus to the control.
class TEdit::TLine_Edit : public QLineEdit {
public:
  explicit TLine_Edit(TEdit* Owner) : QLineEdit(Owner), FOwner(Owner) {}

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    QPointer<TLine_Edit> Self(this);
    QString Passed;
    const TKey_Route Route = FOwner->Key_Hooks(Event, Passed);
    if (Self && Route == TKey_Route::Whole && Passed == Event->text()) {
      QLineEdit::keyPressEvent(Event);
    } else if (Self && Route != TKey_Route::Drop) {
      // Only what the hooks let through: the key without the dropped characters, or the
      // characters alone when the key itself was cleared.
      const int Key = Route == TKey_Route::Whole ? Event->key() : int(Qt::Key_unknown);
      QKeyEvent Filtered(Event->type(), Key, Event->modifiers(), Passed, Event->isAutoRepeat(),
                         static_cast<ushort>(Event->count()));
      QLineEdit::keyPressEvent(&Filtered);
    }
    // Keys end here, as they do in a platform edit field: never at the parents.
    Event->accept();
  }

  void keyReleaseEvent(QKeyEvent* Event) override {
    QPointer<TLine_Edit> Self(this);
    uint16_t Key = Virtual_Key(Event->key());
    TShiftState Shift = Shift_State(Event->modifiers(), QApplication::mouseButtons());
    if (Key != 0)
      Dispatch([&] { FOwner->KeyUp(Key, Shift); });
    if (Self)
      QLineEdit::keyReleaseEvent(Event);
    Event->accept();
  }

  void mousePressEvent(QMouseEvent* Event) override {
    QLineEdit::mousePressEvent(Event);
    // The focus came with this press (it is given before the press arrives).
    if (FEntered_By_Click && Event->button() == Qt::LeftButton && FOwner->FClick_Selects) {
      selectAll();
      FHolding_Selection = true;
    }
    FEntered_By_Click = false;
  }

  void mouseMoveEvent(QMouseEvent* Event) override {
    // A hand that trembles during the click keeps the whole text selected.
    if (FHolding_Selection)
      return;
    QLineEdit::mouseMoveEvent(Event);
  }

  void mouseReleaseEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::RightButton) {
      FOwner->Right_Button_Released(Event);
      return;
    }
    if (FHolding_Selection) {
      FHolding_Selection = false;
      return;
    }
    QLineEdit::mouseReleaseEvent(Event);
  }

  void contextMenuEvent(QContextMenuEvent* Event) override {
    // The mouse's menu opens on the right-button release, through the control's hook.
    if (Event->reason() == QContextMenuEvent::Mouse) {
      Event->accept();
      return;
    }
    QLineEdit::contextMenuEvent(Event);
  }

  void focusInEvent(QFocusEvent* Event) override {
    QLineEdit::focusInEvent(Event);
    // The window coming back to the front, or a menu closing, is no entry into the field.
    const Qt::FocusReason Reason = Event->reason();
    if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason)
      return;
    FEntered_By_Click = Reason == Qt::MouseFocusReason;
    if (Reason != Qt::MouseFocusReason) {
      if (FOwner->FAuto_Select)
        FOwner->SelectAll();
      else
        deselect();
    }
    Dispatch([&] { FOwner->DoEnter(); });
  }

  void focusOutEvent(QFocusEvent* Event) override {
    QLineEdit::focusOutEvent(Event);
    const Qt::FocusReason Reason = Event->reason();
    if (Reason == Qt::ActiveWindowFocusReason || Reason == Qt::PopupFocusReason)
      return;
    Dispatch([&] { FOwner->DoExit(); });
  }

  void paintEvent(QPaintEvent* Event) override {
    // Colour and font may have come from the parent since the last paint.
    FOwner->Apply_Look();
    QLineEdit::paintEvent(Event);
  }

private:
  TEdit* FOwner;
  bool FEntered_By_Click = false;
  bool FHolding_Selection = false;
};

TEdit::TEdit(QWidget* AOwner) : TWinControl(AOwner), FLine_Edit(new TLine_Edit(this)) {
  Set_ParentColor(false);
  TWinControl::Set_Color(clWindow);
  setFocusProxy(FLine_Edit);
  setFocusPolicy(Qt::StrongFocus);
  QObject::connect(FLine_Edit, &QLineEdit::textChanged, FLine_Edit,
                   [this](const QString&) { Dispatch([&] { Change(); }); });
  SetBounds(0, 0, 121, 21);
  Apply_Frame();
}

TEdit::~TEdit() {
  // No change notification from a field going away.
  QObject::disconnect(FLine_Edit, nullptr, FLine_Edit, nullptr);
}

std::string TEdit::Text() const {
  return FLine_Edit->text().toStdString();
}

void TEdit::Set_Text(const std::string& Value) {
  const QString Text = QString::fromStdString(Value);
  // Setting the same text keeps the caret and the selection.
  if (Text == FLine_Edit->text())
    return;
  FLine_Edit->setText(Text);
  // A text wider than the field shows its start, as the platform's field does: its end alone
  // would read as another number.
  FLine_Edit->setCursorPosition(0);
}

void TEdit::Set_BorderStyle(TBorderStyle Value) {
  if (Store_Changed(FBorder_Style, Value))
    Apply_Frame();
}

void TEdit::Set_Ctl3D(bool Value) {
  if (Store_Changed(FCtl3D, Value))
    Apply_Frame();
}

bool TEdit::ReadOnly() const {
  return FLine_Edit->isReadOnly();
}

void TEdit::Set_ReadOnly(bool Value) {
  FLine_Edit->setReadOnly(Value);
}

void TEdit::Set_Color(TColor Value) {
  TWinControl::Set_Color(Value);
  Apply_Look();
}

void TEdit::SelectAll() {
  // Selected from the end back to the start, so that the start stays in view.
  const int Length = int(FLine_Edit->text().size());
  FLine_Edit->setSelection(Length, -Length);
}

int TEdit::SelStart() const {
  return FLine_Edit->hasSelectedText() ? FLine_Edit->selectionStart()
                                       : FLine_Edit->cursorPosition();
}

int TEdit::SelLength() const {
  return static_cast<int>(FLine_Edit->selectedText().size());
}

void TEdit::WMChar(char32_t& Key) {
  KeyPress(Key);
}

bool TEdit::WMRButtonUp(int, int) {
  return false;
}

void TEdit::DoEnter() {
  if (OnEnter)
    OnEnter(this);
}

void TEdit::DoExit() {
  if (OnExit)
    OnExit(this);
}

void TEdit::Change() {
  if (OnChange)
    OnChange(this);
}

TEdit::TKey_Route TEdit::Key_Hooks(QKeyEvent* Event, QString& Passed_Text) {
  QPointer<TEdit> Self(this);
  const bool Had_Focus = FLine_Edit->hasFocus();
  uint16_t Key = Virtual_Key(Event->key());
  const TShiftState Shift = Shift_State(Event->modifiers(), QApplication::mouseButtons());
  bool Key_Passed = true;
  if (Key != 0) {
    Dispatch([&] { KeyDown(Key, Shift); });
    if (!Self)
      return TKey_Route::Drop;
    Key_Passed = Key != 0;
  }
  // The handler sent the focus elsewhere: the key is not this field's any more.
  if (Had_Focus && !FLine_Edit->hasFocus())
    return TKey_Route::Drop;
  const QString Typed = Event->text();
  bool Offered = false;
  for (char32_t Character : Typed.toUcs4()) {
    char32_t Key_Char = Character;
    // The Delete key types no character on the platform: it edits as a key.
    if (Key_Char == Char_Delete) {
      Passed_Text += QString::fromUcs4(&Key_Char, 1);
      continue;
    }
    Offered = true;
    Dispatch([&] { WMChar(Key_Char); });
    if (!Self)
      return TKey_Route::Drop;
    if (Key_Char != 0)
      Passed_Text += QString::fromUcs4(&Key_Char, 1);
  }
  if (Offered && Passed_Text.isEmpty())
    return TKey_Route::Drop;
  if (!Key_Passed)
    return Passed_Text.isEmpty() ? TKey_Route::Drop : TKey_Route::Characters;
  return TKey_Route::Whole;
}

void TEdit::Right_Button_Released(QMouseEvent* Event) {
  QPointer<TEdit> Self(this);
  const QPoint At = FLine_Edit->mapTo(this, Event->position().toPoint());
  bool Handled = false;
  Dispatch([&] { Handled = WMRButtonUp(At.x(), At.y()); });
  if (!Self || Handled)
    return;
  QMenu* Menu = FLine_Edit->createStandardContextMenu();
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  Menu->popup(Event->globalPosition().toPoint());
}

void TEdit::Apply_Look() {
  QPalette Palette = FLine_Edit->palette();
  Palette.setColor(QPalette::Base, Color_To_QColor(Color()));
  Palette.setColor(QPalette::Window, Color_To_QColor(Color()));
  Palette.setColor(QPalette::Text, Color_To_QColor(Font->Color()));
  if (Palette != FLine_Edit->palette())
    FLine_Edit->setPalette(Palette);
  const QFont Qt_Font = Font->To_QFont();
  if (Qt_Font != FLine_Edit->font())
    FLine_Edit->setFont(Qt_Font);
  // A flat single border is one dark line; a style sheet then draws the field, colours too.
  QString Sheet;
  if (FBorder_Style == bsSingle && !FCtl3D)
    Sheet = QStringLiteral("QLineEdit { border: 1px solid black; background: %1; color: %2; }")
                .arg(Color_To_QColor(Color()).name(), Color_To_QColor(Font->Color()).name());
  if (Sheet != FLine_Edit->styleSheet())
    FLine_Edit->setStyleSheet(Sheet);
}

void TEdit::Apply_Frame() {
  FLine_Edit->setFrame(FBorder_Style == bsSingle);
  Apply_Look();
}

void TEdit::keyPressEvent(QKeyEvent* Event) {
  QApplication::sendEvent(FLine_Edit, Event);
}

void TEdit::keyReleaseEvent(QKeyEvent* Event) {
  QApplication::sendEvent(FLine_Edit, Event);
}

void TEdit::resizeEvent(QResizeEvent* Event) {
  TWinControl::resizeEvent(Event);
  FLine_Edit->setGeometry(0, 0, width(), height());
}
