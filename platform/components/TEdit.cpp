#include "TEdit.h"

#include "EditBoxText.h"
#include "TApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <limits>

namespace {
// The toolkit's line edit keeps this between its contents and its text.
constexpr int kHorizontalMargin = 2;

// Assistive tools explore a window without focusing each box, and read the
// text of line edits: a tool that comes once the boxes exist has their line
// edits made then.
class EditorsForAssistiveTools : public QAccessible::ActivationObserver
{
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *edit = qobject_cast<TEdit *>(widget))
                edit->Editor();
    }
};
} // namespace

TEdit::TEdit(QWidget *parent) : TControl(parent)
{
    setCursor(Qt::IBeamCursor);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
    static EditorsForAssistiveTools observer;
    [[maybe_unused]] static const bool observing = [] {
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    if (QAccessible::isActive())
        Editor();
}

QString TEdit::Text() const { return m_edit ? m_edit->text() : m_text; }

void TEdit::SetText(const QString &text)
{
    if (m_edit) {
        m_edit->setText(text);
        return;
    }
    m_text = EditBoxText::limited(text, m_maxLength);
    update();
}

void TEdit::SetMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    if (m_edit) {
        m_edit->setMaxLength(editorLimit());
        return;
    }
    m_text = EditBoxText::limited(m_text, m_maxLength);
    update();
}

// No limit is the largest, not the line edit's own default.
int TEdit::editorLimit() const { return m_maxLength > 0 ? m_maxLength : std::numeric_limits<int>::max(); }

QLineEdit *TEdit::Editor() { return makeEditor(Qt::OtherFocusReason); }

QLineEdit *TEdit::makeEditor(Qt::FocusReason reason)
{
    if (m_edit)
        return m_edit;
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(editorLimit());
    m_edit->setText(m_text);
    m_text.clear();
    // Screen readers speak for the focused line edit, not for this control.
    m_edit->setAccessibleName(accessibleName());
    m_edit->setAccessibleDescription(accessibleDescription());
    m_edit->show();
    // The line edit takes this control's place among the keyboard stops.
    QWidget::setTabOrder(this, m_edit);
    // Focus passes on with its reason: a box reached by Tab selects its text.
    if (hasFocus())
        m_edit->setFocus(reason);
    setFocusPolicy(Qt::NoFocus);
    Wrap(m_edit);
    unsetCursor();
    return m_edit;
}

void TEdit::initStyleOption(QStyleOptionFrame &option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

void TEdit::Paint(QPainter &canvas)
{
    if (m_edit)
        return;
    QStyleOptionFrame panel;
    initStyleOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &canvas, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    canvas.setClipRect(contents);

    const Qt::LayoutDirection direction = EditBoxText::direction(m_text, layoutDirection());
    QTextLayout layout(EditBoxText::displayed(m_text), font());
    QTextOption option = layout.textOption();
    option.setTextDirection(direction);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.boundingRect(m_text).height(), metrics.height());
    const QRect lineRect(contents.x() + kHorizontalMargin, contents.y() + (contents.height() - lineHeight + 1) / 2,
                         contents.width() - 2 * kHorizontalMargin, lineHeight);
    const int scroll = EditBoxText::scroll(qRound(line.naturalTextWidth()), qRound(line.cursorToX(m_text.size())),
                                           lineRect.width(), direction);
    // Kept on the font's baseline whatever the scripts in the text.
    const QPoint origin = lineRect.topLeft() - QPoint(scroll, qRound(line.ascent()) - metrics.ascent());
    canvas.setPen(palette().text().color());
    layout.draw(&canvas, origin);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    TControl::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // The box a window focuses as it opens needs no line edit before the
    // window is up: it draws its focused frame itself and makes the line
    // edit at the first idle moment, or at once when a key comes first.
    auto *application = qobject_cast<TApplication *>(QCoreApplication::instance());
    if (application && (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason)) {
        application->WhenIdle(this, [this, reason] {
            if (hasFocus())
                makeEditor(reason);
        });
        return;
    }
    makeEditor(reason);
}

void TEdit::forward(QEvent *event, QEvent *copy)
{
    // What the line edit leaves unused travels on to its parents, this
    // control first: from here it goes on to ours, not back again.
    if (m_forwarding) {
        event->ignore();
        return;
    }
    const QScopedValueRollback forwarding(m_forwarding, true);
    QCoreApplication::sendEvent(Editor(), copy);
    event->accept(); // our parents had it already if the line edit left it
}

void TEdit::forwardMouse(QMouseEvent *event)
{
    QMouseEvent forwarded(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    forward(event, &forwarded);
}

void TEdit::mousePressEvent(QMouseEvent *event) { forwardMouse(event); }
void TEdit::mouseReleaseEvent(QMouseEvent *event) { forwardMouse(event); }
void TEdit::mouseMoveEvent(QMouseEvent *event) { forwardMouse(event); }
void TEdit::mouseDoubleClickEvent(QMouseEvent *event) { forwardMouse(event); }

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QContextMenuEvent forwarded(event->reason(), event->pos(), event->globalPos(), event->modifiers());
    forward(event, &forwarded);
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                        event->nativeVirtualKey(), event->nativeModifiers(), event->text(), event->isAutoRepeat(),
                        event->count(), event->device());
    forward(event, &forwarded);
}
