/*
 * Registers the library's compiled-in images with Qt's resource system, once per process.
 */
#include "qruvresourceinit.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE declares an outside function, so it must be used outside any namespace.
static void initQruvresImages()
{
    Q_INIT_RESOURCE(qruvres_images);
}

namespace qruvres {

void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initQruvresImages);
}

} // namespace qruvres
