#pragma once
// The content of a help popover: a title, a body that wraps, and a centred
// Close button at the bottom that calls closeHandler. Texts are plain.

#include <QWidget>

#include <functional>

class HoverBackgroundButton;
class QLabel;

class HelpPopoverContent : public QWidget
{
    Q_OBJECT
public:
    HelpPopoverContent(const QString &title, const QString &body, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *bodyLabel() const { return m_bodyLabel; }
    HoverBackgroundButton *closeButton() const { return m_closeButton; }

    std::function<void()> closeHandler;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel;
    QLabel *m_bodyLabel;
    HoverBackgroundButton *m_closeButton;
};
