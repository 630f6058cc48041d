#pragma once
// The screen on which the user pastes an invite link. Join (the button or
// Return in the field) sends the trimmed link once with "ignore-warning"
// "false" and closes the screen 250 ms later; after that first request the
// button and the field's Return do nothing until the screen is gone. An
// empty link sends nothing and leaves the screen open. Cancel closes it at
// once and sends nothing.

#include "widgets/HoverBackgroundButton.h"
#include "screens/BaseContentViewController.h"

#include <QPointer>
class QLabel;
class QLineEdit;

class JoinZANViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    static constexpr int closeDelayMs = 250;

    explicit JoinZANViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);

    QLineEdit *linkField() const { return m_linkField; }
    QLabel *infoLabel() const { return m_infoLabel; }
    HoverBackgroundButton *cancelButton() const { return m_cancelButton; }
    HoverBackgroundButton *joinButton() const { return m_joinButton; }

    void viewDidLoad() override;
    void viewWillAppear() override;

    void onJoinClick();
    void zanFieldAction();
    void onCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void join();
    void close();

    QPointer<QLineEdit> m_linkField;
    QPointer<QLabel> m_infoLabel;
    QPointer<HoverBackgroundButton> m_cancelButton;
    QPointer<HoverBackgroundButton> m_joinButton;
    bool m_joinRequested = false;
};
