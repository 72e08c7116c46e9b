#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The texts the setup supporter shows, built from its settings. "Card name"
// is the product name the settings choose.
class SupporterTexts
{
    Q_DECLARE_TR_FUNCTIONS(SupporterTexts)

public:
    struct HelpSettings
    {
        QString companyName;
        QString cardName;
        bool bSeries = true;
        bool multiPort = false;
        bool cardList = false; // the host describes installed cards
    };

    static QString cardName(bool useCardNameB, const QString &cardNameA, const QString &cardNameB);
    static QString header(const QString &cardName, bool bSeries, bool cardFound);
    static QString menuEntry(const QString &cardName);
    static QString cardsCaption(const QString &cardName);
    static QString supportText(const QString &companyName, const QString &callHow);

    // The instruction document (RTF), pieces in their fixed order.
    static QByteArray helpDocument(const HelpSettings &settings);
    // Plain text as it must stand in an RTF document: backslash and braces
    // escaped, characters outside ASCII as Unicode escapes.
    static QByteArray rtfText(const QString &text);

    static QString helpCaption() { return tr("Instructions for Settings utility"); }
    static QString helpHeading() { return tr("How to use this program"); }
    static QString techCaption() { return tr("Technical Support"); }
    static QString noCardFound() { return tr("No Card Found"); }
    static QString startCaption() { return tr("Start"); }
    static QString stopCaption() { return tr("Stop"); }
    static QString closeCaption() { return tr("Close"); }
};
