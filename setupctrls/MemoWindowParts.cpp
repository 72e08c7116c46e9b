/*
 * Builds the text box and Close button shared by two windows, at fixed positions that fit
 * together; anchor then sets how both follow a resize.
 */
#include "MemoWindowParts.h"

#include "SupporterTexts.h"
#include "TButton.h"
#include "TMemo.h"

using Ctl::TAnchorKind;

namespace MemoWindowParts {

TMemo *createMemo(QWidget *client, const char *name)
{
    auto *memo = new TMemo(client);
    memo->setObjectName(QLatin1String(name));
    memo->SetBounds(8, 8, 305, 89);
    memo->SetReadOnly(true);
    memo->SetScrollBars(Ctl::TScrollStyle::ssVertical);
    return memo;
}

TButton *createCloseButton(QWidget *client, int left)
{
    auto *button = new TButton(client);
    button->setObjectName(QStringLiteral("CloseButton"));
    // The memo ends at 8 + 89 = 97, so a top of 105 leaves 8 pixels between them.
    button->SetBounds(left, 105, 73, 25);
    button->SetCancel(true);
    button->SetCaption(SupporterTexts::closeCaption());
    button->SetTabOrder(0);
    return button;
}

void anchor(TMemo *memo, TButton *closeButton)
{
    // Starting from a TAnchors value makes each "|" add to a set.
    memo->SetAnchors(Ctl::TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop | TAnchorKind::akRight
                     | TAnchorKind::akBottom);
    closeButton->SetAnchors(TAnchorKind::akBottom);
}

} // namespace MemoWindowParts
