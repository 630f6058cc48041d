#pragma once
// The help popover: a title and a body, both plain text set by the
// presenter, above the Close button. A presenter sizes it with
// sizeForBody(); when the body's lines still need more room than that
// leaves them, viewWillAppear() makes the view as much taller, so the body
// is never cut.

#include "screens/PopoverContentViewController.h"

#include <QLabel>

class HelpViewController : public PopoverContentViewController
{
    Q_OBJECT
public:
    explicit HelpViewController(const SceneRegistry &scenes, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *bodyLabel() const { return m_bodyLabel; }

    static constexpr int popoverWidth = 280;
    // 280 wide; as high as the body's text wrapped at 280 in the system
    // font 13, plus 110 for the title and the Close button.
    static QSize sizeForBody(const QString &body);

    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void fitBody();

    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_bodyLabel;
};
