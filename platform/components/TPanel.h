/*
 * Publishes caption, colour, bevel and border settings as Qt properties. Their accessors come from
 * TCustomPanel; the class itself declares only a constructor, which sets the starting size.
 */
#pragma once

#include "TCustomPanel.h"

class TPanel : public TCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Ctl::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Ctl::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)

public:
    explicit TPanel(QWidget *parent = nullptr);
};
