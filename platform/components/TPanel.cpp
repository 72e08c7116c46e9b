/*
 * A TCustomPanel that starts at 185 by 41.
 */
#include "TPanel.h"

TPanel::TPanel(QWidget *parent) : TCustomPanel(parent) { SetBounds(0, 0, 185, 41); }
