#pragma once
// The scenes of the main window, by identifier, and the segues between them:
// ONE explicit table each, in SceneRegistry.cpp, so every scene can be seen
// at once. A new scene is one line in the scene table; a new segue one line
// in the segue table (segue identifier -> destination scene).
//
// The app makes one registry with the ScreenServices of the run. Every
// screen is made with the registry (each factory hands it on), reads its
// services through it and makes the screens it presents from it, so the
// registry outlives every screen it makes.

#include "screens/ScreenServices.h"
#include "screens/ViewController.h"

#include <QString>
#include <QStringList>

class SceneRegistry
{
public:
    explicit SceneRegistry(ScreenServices services = {});
    SceneRegistry(const SceneRegistry &) = delete;
    SceneRegistry &operator=(const SceneRegistry &) = delete;

    const ScreenServices &services() const { return m_services; }

    // A new, unloaded screen of the scene; nullptr for an unknown identifier.
    ViewController *instantiate(const QString &sceneIdentifier) const;

    // A new screen of the scene as T; nullptr when unknown or of another type.
    template <class T>
    T *instantiateAs(const QString &sceneIdentifier) const;

    // The destination scene of a segue; "" for an unknown segue.
    static QString destinationOfSegue(const QString &segueIdentifier);

    static QStringList sceneIdentifiers();
    static QStringList segueIdentifiers();

private:
    ScreenServices m_services;
};

template <class T>
T *SceneRegistry::instantiateAs(const QString &sceneIdentifier) const
{
    ViewController *screen = instantiate(sceneIdentifier);
    T *typed = qobject_cast<T *>(screen);
    if (!typed)
        delete screen;
    return typed;
}
