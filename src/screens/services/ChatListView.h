#pragma once
// The chat tab's message list: a list whose rows are as wide as it is. Its
// rows are laid out again whenever its width changes (the window narrowed,
// or a scroll bar came or went), so the delegate's size hints are asked
// again for the new width; it never scrolls sideways.
//
// A list that shows its end keeps showing it as it grows or is laid out
// again (a new row, a width change, a scroll bar that comes), since those
// layouts come after the rows do; a list scrolled up stays where it is.

#include <QListView>

class ChatListView : public QListView
{
    Q_OBJECT
public:
    explicit ChatListView(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_showsEnd = true;
};
