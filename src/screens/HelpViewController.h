#pragma once
// The help popover: a title and a body, both plain text set by the
// presenter, above the Close button.

#include "screens/PopoverContentViewController.h"

#include <QLabel>

class HelpViewController : public PopoverContentViewController
{
    Q_OBJECT
public:
    explicit HelpViewController(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *bodyLabel() const { return m_bodyLabel; }

    void viewDidLoad() override;

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_bodyLabel;
};
