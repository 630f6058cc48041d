/*
 * Lets the base do its step first, then hides the search strip and back button, or writes the name
 * if canUpdateTopBar() allows.
 */
#include "screens/HomePlaceholderViewController.h"

#include "core/texts/LocalisedStrings.h"
#include "widgets/HoverButton.h"

void HomePlaceholderViewController::viewDidLoad()
{
    BaseContentViewController::viewDidLoad();
    hideSearch();
    backButton()->hide();
}

void HomePlaceholderViewController::viewWillAppear()
{
    BaseContentViewController::viewWillAppear();
    if (canUpdateTopBar())
        updateTopBarText(LocalisedStrings::appName(), QString());
}
