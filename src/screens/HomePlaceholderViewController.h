#pragma once
// The bottom screen of the main window until the Home screen takes its
// place: the base's background, strip and overlays, with the search strip
// hidden and the application's name on the top bar.

#include "screens/BaseContentViewController.h"

class HomePlaceholderViewController : public BaseContentViewController
{
    Q_OBJECT
public:
    using BaseContentViewController::BaseContentViewController;

    void viewDidLoad() override;
    void viewWillAppear() override;
};
