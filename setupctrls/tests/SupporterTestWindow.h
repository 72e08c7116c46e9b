#pragma once

#include "TBoardImage.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TSetupSupporter.h"

#include <QList>
#include <memory>

// A board image that records the messages it is sent instead of answering them.
class RecordingBoardImage : public TBoardImage
{
    Q_OBJECT

public:
    using TBoardImage::TBoardImage;
    void Dispatch(TMessage &message) override { received.append(message); }
    QList<TMessage> received;
};

// A main window as the host builds it: a menu with the given top-level
// captions (each holding one entry), a board image and the supporter with
// the shipped settings.
struct SupporterTestWindow
{
    explicit SupporterTestWindow(const QStringList &menuCaptions = {"&File", "&Help"}) : form(std::make_unique<TForm>())
    {
        if (!menuCaptions.isEmpty()) {
            auto *menu = new TMainMenu(form.get());
            for (const QString &caption : menuCaptions) {
                auto *top = new TMenuItem(form.get());
                top->SetCaption(caption);
                auto *entry = new TMenuItem(form.get());
                entry->SetCaption("E&xit");
                top->Add(entry);
                menu->Items()->Add(top);
            }
            form->SetMenu(menu);
        }
        board = new RecordingBoardImage(form->ClientArea());
        board->SetBounds(40, 40, 100, 100);
        supporter = new TSetupSupporter(form.get());
        supporter->SetCompanyName("KORVEL");
        supporter->SetCardNameA("USB-VARN-16");
        supporter->SetCardNameB("USB-VARN-16");
        supporter->SetMultiPort(true);
        supporter->SetChannels(4);
    }

    TMenuItem *topItem(int i) const { return form->Menu()->Items()->Items(i); }

    std::unique_ptr<TForm> form;
    RecordingBoardImage *board;
    TSetupSupporter *supporter;
};
