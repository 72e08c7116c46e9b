#include "TBoardHighlight.h"

#include "AccessibleControl.h"
#include "ComponentNames.h"
#include "Desktop.h"
#include "FocusRing.h"
#include "FormHost.h"
#include "HighlightMenus.h"
#include "HighlightStyle.h"
#include "HighlightTitle.h"
#include "PopupGeometry.h"
#include "TBoardImage.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

using Guide::THighlightType;

namespace {

// The stem of a menu entry name when a title leaves no identifier.
const QString kFallbackNameStem = QStringLiteral("Highlight");

TBoardHighlight *asHighlight(QObject *object)
{
    return ComponentNames::isClass(object, "TBoardHighlight") ? static_cast<TBoardHighlight *>(object) : nullptr;
}

TMessage notification(quint32 msg, qintptr wParam) { return TMessage{msg, wParam, 0, 0}; }

QPoint nearestPixel(const QPointF &point)
{
    return {int(std::floor(point.x() + 0.5)), int(std::floor(point.y() + 0.5))};
}

} // namespace

TBoardHighlight::TBoardHighlight(QWidget *parent) : TControl(parent)
{
    SetBounds(Left(), Top(), 65, 65);
    SetHighlightType(THighlightType::htSettings);
}

TBoardHighlight::~TBoardHighlight()
{
    // The popup reports activation changes while it goes, and this
    // highlight receives them: it must go while the highlight is whole.
    delete m_popup;
}

void TBoardHighlight::SetHighlightType(THighlightType type)
{
    if (m_highlightType == type)
        return;
    m_highlightType = type;
    update();
}

void TBoardHighlight::SetTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    m_displayTitle = HighlightTitle::display(title);
    m_identTitle = HighlightTitle::makeIdentifier(title);
}

void TBoardHighlight::SetRadioPanel(TRadioPanel *panel)
{
    if (panel == m_radioPanel)
        return;
    if (!panel) {
        m_radioPanel = nullptr;
        return;
    }
    // One panel serves one highlight or one linked group: an unrelated
    // highlight that holds it already keeps it.
    if (QWidget *p = parentWidget())
        for (QObject *child : p->children())
            if (TBoardHighlight *other = asHighlight(child);
                other && other != this && other->RadioPanel() == panel && !IsLinkedTo(other))
                return;
    m_radioPanel = panel;
}

TBoardImage *TBoardHighlight::BoardImage() const
{
    QWidget *p = parentWidget();
    return ComponentNames::isClass(p, "TBoardImage") ? static_cast<TBoardImage *>(p) : nullptr;
}

bool TBoardHighlight::IsLinkedTo(const TBoardHighlight *other) const
{
    return other->m_title == m_title && other->m_highlightType == m_highlightType;
}

QList<TBoardHighlight *> TBoardHighlight::Linked(bool includeSelf) const
{
    QList<TBoardHighlight *> linked;
    if (QWidget *p = parentWidget())
        for (QObject *child : p->children())
            if (TBoardHighlight *h = asHighlight(child); h && IsLinkedTo(h) && (includeSelf || h != this))
                linked.append(h);
    return linked;
}

const QImage &TBoardHighlight::CurrentImage() const
{
    if (m_popupActive && m_lit)
        return FocusImage();
    if (m_popupActive || m_lit)
        return HotImage();
    return m_idleImage;
}

const QImage &TBoardHighlight::HotImage() const
{
    if (m_hotImage.isNull() && m_lookStyle)
        m_hotImage = tintedLook(m_lookStyle->hotStrength, false);
    return m_hotImage;
}

const QImage &TBoardHighlight::FocusImage() const
{
    if (m_focusImage.isNull() && m_lookStyle)
        m_focusImage = tintedLook(m_lookStyle->focusStrength, true);
    return m_focusImage;
}

QImage TBoardHighlight::tintedLook(float strength, bool whiteCore) const
{
    QImage look = m_background.copy();
    HighlightStyle::tintEllipse(look, strength, m_lookStyle->tint, whiteCore);
    return look;
}

// ---- drawing ---------------------------------------------------------------

QRect TBoardHighlight::screenPixels() const
{
    // At a fractional scale the control's edges fall between pixels; it
    // covers those whose middles lie inside (halves up), and its looks
    // stand on them pixel for pixel, never resampled.
    const qreal ratio = devicePixelRatioF();
    const QPointF topLeft = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    return QRect(nearestPixel(topLeft), nearestPixel(topLeft + QPointF(width(), height()) * ratio) - QPoint(1, 1));
}

QImage TBoardHighlight::backgroundUnder() const
{
    // At the screen's resolution, so that the looks are as sharp as the
    // photograph beside them and line up with it on high-density screens.
    const qreal ratio = devicePixelRatioF();
    const QRect pixels = screenPixels();
    QImage image(pixels.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QWidget *p = parentWidget();
    if (p) {
        // What lies under the look is drawn as the window draws it there,
        // less the whole pixels to the look's place, so that the photograph
        // is sampled as on the screen.
        const QPoint parentInWindow = p->mapTo(window(), QPoint(0, 0));
        QPainter painter(&image);
        painter.translate(-pixels.topLeft());
        painter.scale(ratio, ratio);
        painter.translate(parentInWindow);
        // What the parent has drawn under the control: its own pixels, then
        // the lower controls that overlap, in the order they paint.
        p->render(&painter, pos(), QRegion(geometry()), QWidget::DrawWindowBackground);
        for (QObject *child : p->children()) {
            if (child == this)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && sibling->isVisible() && !sibling->isWindow() && sibling->geometry().intersects(geometry()))
                sibling->render(&painter, sibling->pos(), QRegion(sibling->rect()), {});
        }
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

void TBoardHighlight::buildImages()
{
    // Only the idle look is on the first frame; the other two are tinted from
    // this same background when the pointer or a popup first asks for them.
    m_lookStyle = &HighlightStyle::of(m_highlightType);
    m_background = backgroundUnder();
    m_idleImage = tintedLook(m_lookStyle->idleStrength, false);
}

void TBoardHighlight::EnterMenu()
{
    if (m_menuEntered)
        return;
    m_menuEntered = true;
    if (TBoardImage *board = BoardImage()) {
        m_boardMenu = board->Menu();
        AddMenuEntry();
    } else {
        m_boardMenu = nullptr;
    }
}

void TBoardHighlight::Paint(QPainter &canvas)
{
    if (!m_imagesBuilt) {
        buildImages();
        m_imagesBuilt = true;
    }
    EnterMenu();
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect pixels = screenPixels();
    const qreal ratio = devicePixelRatioF();
    const QPointF inWindow = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    canvas.drawImage(QRectF((QPointF(pixels.topLeft()) - inWindow) / ratio, QSizeF(pixels.size()) / ratio),
                     CurrentImage());
    if (FocusRing::wanted(this)) {
        // A light ring inside a dark one shows on any part of the photograph.
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        canvas.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        canvas.setPen(QPen(Qt::black, 4));
        canvas.drawEllipse(ring);
        canvas.setPen(QPen(Qt::white, 2, Qt::DashLine));
        canvas.drawEllipse(ring);
    }
}

void TBoardHighlight::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & ~Qt::KeypadModifier) {
        TControl::keyPressEvent(event);
    } else if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        FormHost::guard([this] {
            OpenAndPin();
            // The popup is used from the keyboard too: its focus shows.
            if (TForm *popup = groupPopup())
                popup->setAttribute(Qt::WA_KeyboardFocusChange);
        });
    } else if (key == Qt::Key_Escape) {
        FormHost::guard([this] { CloseFromKey(); });
    } else {
        TControl::keyPressEvent(event);
    }
}

void TBoardHighlight::focusInEvent(QFocusEvent *event)
{
    TControl::focusInEvent(event);
    // Only for keys: a window given back its focus leaves the board where
    // the pointer's user scrolled it.
    const Qt::FocusReason reason = event->reason();
    const bool byKey =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (TBoardImage *board = BoardImage(); board && byKey)
        board->Reveal(geometry());
}

QString TBoardHighlight::AccessibleText() const
{
    QString kind;
    switch (m_highlightType) {
    case THighlightType::htSettings:
        kind = tr("setting");
        break;
    case THighlightType::htCalibration:
        kind = tr("calibration");
        break;
    case THighlightType::htOptions:
        kind = tr("information");
        break;
    }
    //: A circle on the board photograph: its title and its kind.
    return tr("%1, %2").arg(m_displayTitle, kind);
}

QAccessibleInterface *TBoardHighlight::CreateAccessible(QWidget *)
{
    auto *face = new AccessibleControl(this, QAccessible::Button, [this] { return AccessibleText(); });
    face->AddAction(QAccessibleActionInterface::pressAction(), [this] { OpenAndPin(); });
    return face;
}

// ---- pointer, pinning and activation ---------------------------------------

void TBoardHighlight::MouseEnter(TMessage &message)
{
    if (m_lit)
        return;
    m_lit = true;
    update();
    if (m_createPopup)
        ShowPopup();
    if (message.WParam == Messages::kPropagated || !BoardImage())
        return;
    for (TBoardHighlight *h : Linked(true)) {
        TMessage passed = notification(Messages::CM_MOUSEENTER, Messages::kPropagated);
        h->MouseEnter(passed);
    }
}

void TBoardHighlight::MouseLeave(TMessage &message)
{
    if (!m_lit)
        return;
    if (m_popup && !m_pinned) {
        if (m_popup->ContainsScreenPoint(Desktop::pointerPosition())) {
            m_popup->SetCloseOnLeave(true);
            PinPopup();
        } else {
            m_popup->Close();
        }
    } else if (TForm *popup = groupPopup(); !m_createPopup && !(popup && popup->isVisible())) {
        // Nothing else would ever put out a highlight that opens no popup.
        Unlight();
    }
    if (message.WParam == Messages::kPropagated || !BoardImage())
        return;
    for (TBoardHighlight *h : Linked(true)) {
        TMessage passed = notification(Messages::CM_MOUSELEAVE, Messages::kPropagated);
        h->MouseLeave(passed);
    }
}

void TBoardHighlight::Click()
{
    TControl::Click();
    PinPopup();
}

void TBoardHighlight::PinPopup()
{
    if (m_popup) {
        m_pinned = true;
        CheckMenuEntry(true);
    }
    if (BoardImage())
        for (TBoardHighlight *h : Linked(true))
            h->PinAndFocus();
}

void TBoardHighlight::PinAndFocus()
{
    if (!m_popup)
        return;
    m_pinned = true;
    CheckMenuEntry(true);
    m_popup->raise();
    m_popup->activateWindow();
    m_popup->FocusFirstControl();
}

void TBoardHighlight::OpenAndPin()
{
    TMessage entered = notification(Messages::CM_MOUSEENTER, 0);
    MouseEnter(entered);
    Click();
    TMessage left = notification(Messages::CM_MOUSELEAVE, 0);
    MouseLeave(left);
}

TBoardHighlight *TBoardHighlight::Lead()
{
    if (!m_groupLead && BoardImage())
        for (TBoardHighlight *h : Linked(false))
            if (h->GroupLead())
                return h;
    return this;
}

void TBoardHighlight::CloseFromKey()
{
    if (TForm *popup = groupPopup(); popup && popup->isVisible())
        popup->Close();
    TBoardHighlight *lead = Lead();
    lead->window()->activateWindow();
    FocusRing::focusFromKey(lead);
}

void TBoardHighlight::SetPopupActive(bool active, bool passOn)
{
    m_popupActive = active;
    raise();
    update();
    QWidget *p = parentWidget();
    if (!passOn || !BoardImage())
        return;
    // Raising a linked highlight moves it to the end of the list: stay on
    // the same index and shorten the walk, so none is skipped or repeated.
    qsizetype count = p->children().size();
    for (qsizetype i = 0; i < count;) {
        TBoardHighlight *h = asHighlight(p->children().at(i));
        if (h && h != this && IsLinkedTo(h)) {
            h->SetPopupActive(active, false);
            --count;
        } else {
            ++i;
        }
    }
}

void TBoardHighlight::PopupClosed(QObject *, TCloseAction &)
{
    CheckMenuEntry(false);
    if (m_popup)
        m_popup->SetCloseOnLeave(false);
    Unlight();
    if (BoardImage())
        for (TBoardHighlight *h : Linked(true))
            h->Unlight();
}

void TBoardHighlight::Unlight()
{
    m_lit = false;
    update();
}

// A window that any highlight of this group made: the pair (caption, Tag)
// names the group's popup.
TForm *TBoardHighlight::groupPopup() const
{
    return Desktop::findForm(m_displayTitle, static_cast<int>(m_highlightType));
}

// ---- the popup -------------------------------------------------------------

void TBoardHighlight::ShowPopup()
{
    if (m_popup) {
        if (!m_popup->isVisible())
            m_pinned = false;
        m_popup->Show();
        return;
    }
    if (groupPopup())
        return; // a linked highlight's popup serves this one
    buildPopup();
}

void TBoardHighlight::buildPopup()
{
    // The panel's place on the main window, moved as far as the board image
    // moved when it centred itself; read before the popup takes the panel.
    QWidget *parent = parentWidget();
    QPoint place;
    if (m_radioPanel && BoardImage())
        place = m_radioPanel->pos() + (parent->pos() - QPoint(BoardImage()->DesignLeft(), BoardImage()->DesignTop()));
    else if (m_radioPanel)
        place = parent->pos();
    else
        place = parent->pos() + QPoint(0, parent->height() + PopupGeometry::kBelowBoardGap);

    m_popup = new TPopupForm(this, m_radioPanel, m_displayTitle, static_cast<int>(m_highlightType), place);
    m_pinned = false;
    connect(m_popup, &TPopupForm::activeChanged, this, [this](bool active) { SetPopupActive(active, true); });
    connect(m_popup, &TPopupForm::previousClicked, this, &TBoardHighlight::PreviousClick);
    connect(m_popup, &TPopupForm::nextClicked, this, &TBoardHighlight::NextClick);
    connect(m_popup, &TPopupForm::doneClicked, this, &TBoardHighlight::DoneClick);
    m_popup->SetOnClose([this](QObject *sender, TCloseAction &action) { PopupClosed(sender, action); });
    m_popup->Open();
}

void TBoardHighlight::DoneClick(QObject *)
{
    if (m_popup)
        m_popup->Close();
}

void TBoardHighlight::PreviousClick(QObject *) { walk(-1); }

void TBoardHighlight::NextClick(QObject *) { walk(+1); }

void TBoardHighlight::walk(int step)
{
    TMenuItem *entry = menuEntry();
    if (!entry)
        return;
    if (m_popup)
        m_popup->Close();
    TMenuItem *target = HighlightMenus::neighbour(entry, step);
    if (target->OnClick())
        target->OnClick()(this);
}

// ---- the menu --------------------------------------------------------------

TMenuItem *TBoardHighlight::menuEntry() const
{
    if (!m_boardMenu)
        return nullptr;
    const TMenuItem *top = HighlightMenus::topLevel(m_boardMenu, HighlightMenus::captionOf(m_highlightType));
    return top ? HighlightMenus::entry(top, m_title) : nullptr;
}

void TBoardHighlight::AddMenuEntry()
{
    if (!m_boardMenu)
        return;
    TMenuItem *top = HighlightMenus::topLevel(m_boardMenu, HighlightMenus::captionOf(m_highlightType));
    if (top && HighlightMenus::entry(top, m_title))
        return; // this highlight, or a linked one, is entered already
    if (!top)
        top = HighlightMenus::topLevelFor(m_boardMenu, m_highlightType);
    if (m_title.isEmpty())
        return;
    QObject *owner = HighlightMenus::ownerOf(m_boardMenu);
    auto *item = new TMenuItem(owner);
    item->setObjectName(ComponentNames::unique(owner, m_identTitle.isEmpty() ? kFallbackNameStem : m_identTitle));
    item->SetCaption(m_title);
    item->SetOnClick([this](QObject *sender) { MenuEntryClick(sender); });
    top->Add(item);
    m_groupLead = true;
    setFocusPolicy(Qt::TabFocus);
}

void TBoardHighlight::CheckMenuEntry(bool checked)
{
    if (!m_boardMenu)
        return;
    const QString caption = HighlightMenus::captionOf(m_highlightType);
    const TMenuItem *items = m_boardMenu->Items();
    for (int i = 0; i < items->Count(); ++i) {
        if (items->Items(i)->Caption() != caption)
            continue;
        if (TMenuItem *entry = HighlightMenus::entry(items->Items(i), m_title)) {
            entry->SetChecked(checked);
            return;
        }
    }
}

void TBoardHighlight::MenuEntryClick(QObject *sender)
{
    auto *item = ComponentNames::isClass(sender, "TMenuItem") ? static_cast<TMenuItem *>(sender) : nullptr;
    if (item && item->Checked()) {
        if (m_popup)
            m_popup->Close();
        else if (BoardImage())
            for (TBoardHighlight *h : Linked(true))
                if (h->Popup())
                    h->MenuEntryClick(sender);
        return;
    }
    Messages::send(this, Messages::CM_MOUSEENTER, 0);
    PinPopup();
    Messages::send(this, Messages::CM_MOUSELEAVE, 0);
}
