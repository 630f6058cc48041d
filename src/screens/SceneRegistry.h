#pragma once
// The scenes of the main window, by identifier, and the segues between them:
// ONE explicit table each, in SceneRegistry.cpp, so every scene can be seen
// at once. A new scene is one line in the scene table; a new segue one line
// in the segue table (segue identifier -> destination scene).

#include "screens/ViewController.h"

#include <QString>
#include <QStringList>

namespace SceneRegistry {

// A new, unloaded screen of the scene; nullptr for an unknown identifier.
ViewController *instantiate(const QString &sceneIdentifier);

// A new screen of the scene as T; nullptr when unknown or of another type.
template<class T>
T *instantiateAs(const QString &sceneIdentifier);

// The destination scene of a segue; "" for an unknown segue.
QString destinationOfSegue(const QString &segueIdentifier);

QStringList sceneIdentifiers();
QStringList segueIdentifiers();

} // namespace SceneRegistry

template<class T>
T *SceneRegistry::instantiateAs(const QString &sceneIdentifier)
{
    ViewController *screen = instantiate(sceneIdentifier);
    T *typed = qobject_cast<T *>(screen);
    if (!typed)
        delete screen;
    return typed;
}
