/*
 * Turns scene identifiers into new screens and segue identifiers into scene identifiers, from two
 * constant tables searched in order. A segue takes two steps: destinationOfSegue() gives the name
 * of the scene, and instantiate() makes the screen for it. An unknown name gives an empty string
 * or nullptr, which the caller must check.
 */
#include "screens/SceneRegistry.h"

#include "screens/DeveloperTestViewController.h"
#include "screens/GlobalErrorController.h"
#include "screens/HelpViewController.h"
#include "screens/HomeViewController.h"
#include "screens/JoinZANViewController.h"
#include "screens/PeerDetailController.h"
#include "screens/ReleaseNotesController.h"
#include "screens/SideMenuViewController.h"
#include "screens/ZanDetailController.h"

#include <array>
#include <utility>

namespace {

// Wraps a constructor in a plain function, whose address a constexpr table can hold. The screen is
// made without a parent, so whoever asked for it must give it one or delete it.
template <class T>
ViewController *make(const SceneRegistry &registry)
{
    return new T(registry);
}

struct Scene
{
    const char *identifier;
    ViewController *(*make)(const SceneRegistry &registry);
};

// destinationScene has to equal an identifier in the scene table. The compiler does not check
// this; a misspelt name shows up as nullptr from instantiate().
struct Segue
{
    const char *identifier;
    const char *destinationScene;
};

// clang-format off
// Every scene of the main window.
constexpr std::array scenes{
    Scene{"Home", &make<HomeViewController>},
    Scene{"JoinZAN", &make<JoinZANViewController>},
    Scene{"TestView", &make<DeveloperTestViewController>},
    Scene{"GlobalError", &make<GlobalErrorController>},
    Scene{"ZanDetail", &make<ZanDetailController>},
    Scene{"PeerDetail", &make<PeerDetailController>},
    Scene{"SideMenu", &make<SideMenuViewController>},
    Scene{"HelpController", &make<HelpViewController>},
    Scene{"ReleaseNotesController", &make<ReleaseNotesController>},
};

// Every segue: identifier -> the scene it presents.
constexpr std::array segues{
    Segue{"toJoinZan", "JoinZAN"},
    Segue{"toZanDetail", "ZanDetail"},
    Segue{"toPeerDetail", "PeerDetail"},
    Segue{"testShow", "TestView"},
};
// clang-format on

} // namespace

SceneRegistry::SceneRegistry(ScreenServices services)
    : m_services(std::move(services))
{
}

ViewController *SceneRegistry::instantiate(const QString &sceneIdentifier) const
{
    for (const Scene &scene : scenes) {
        // The comparison is exact and case-sensitive: "JoinZAN" is found, "JoinZan" is not.
        if (sceneIdentifier == QLatin1StringView(scene.identifier)) {
            ViewController *screen = scene.make(*this);
            // Set after construction, so a screen's constructor cannot rely on its scene
            // identifier.
            screen->setSceneIdentifier(sceneIdentifier);
            return screen;
        }
    }
    return nullptr;
}

QString SceneRegistry::destinationOfSegue(const QString &segueIdentifier)
{
    // "toJoinZan" gives "JoinZAN", which instantiate() accepts.
    for (const Segue &segue : segues) {
        if (segueIdentifier == QLatin1StringView(segue.identifier))
            return QString::fromLatin1(segue.destinationScene);
    }
    return {};
}

QStringList SceneRegistry::sceneIdentifiers()
{
    QStringList list;
    for (const Scene &scene : scenes)
        list.append(QString::fromLatin1(scene.identifier));
    return list;
}

QStringList SceneRegistry::segueIdentifiers()
{
    QStringList list;
    for (const Segue &segue : segues)
        list.append(QString::fromLatin1(segue.identifier));
    return list;
}
