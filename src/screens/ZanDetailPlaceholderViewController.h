#pragma once
// Where a click on a ZAN leads until the ZAN's own screen exists: the ZAN's
// domain on the top bar and the back button.

#include "screens/BaseContentViewController.h"

#include <memory>

class ZAN;

class ZanDetailPlaceholderViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    using BaseContentViewController::BaseContentViewController;

    std::shared_ptr<ZAN> zan() const { return m_zan; }
    void setZan(std::shared_ptr<ZAN> zan) { m_zan = std::move(zan); }

    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    std::shared_ptr<ZAN> m_zan;
};
