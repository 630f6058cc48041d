/*
 * Puts the domain of the ZAN it was given on the top bar, with an empty detail, each time the
 * screen appears.
 */
#include "screens/ZanDetailPlaceholderViewController.h"

#include "model/NetworkRecords.h"

void ZanDetailPlaceholderViewController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    hideSearch();
}

void ZanDetailPlaceholderViewController::viewWillAppear()
{
    BaseContentViewController::viewWillAppear();
    if (canUpdateTopBar() && m_zan)
        updateTopBarText(m_zan->domain.value_or(QString()), QString());
}
