#pragma once

#include "TControl.h"

class QLineEdit;
class QStyleOptionFrame;

// A single-line edit box. Until it is first focused it draws itself as the
// toolkit's line edit would and keeps its text; the line edit is made then,
// so that a window of many boxes does not build them all before it shows.
// The focus a window gives as it opens makes it at the first idle moment.
class TEdit : public TControl
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)

public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // 0 means no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);

    // The line edit, made now if it was not yet.
    QLineEdit *Editor();
    bool HasEditor() const { return m_edit; }

protected:
    void Paint(QPainter &canvas) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QLineEdit *makeEditor(Qt::FocusReason reason);
    int editorLimit() const;
    void initStyleOption(QStyleOptionFrame &option) const;
    // Mouse input that began before the line edit existed still reaches this
    // control, as do keys typed before it is made; they belong to the line edit.
    void forward(QEvent *event, QEvent *copy);
    void forwardMouse(QMouseEvent *event);

    QLineEdit *m_edit = nullptr;
    QString m_text; // while there is no line edit
    int m_maxLength = 0;
    bool m_forwarding = false;
};
