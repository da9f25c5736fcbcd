#include "definitionworker.h"

#include <QSemaphore>

#include <memory>
#include <utility>

DefinitionWorker::DefinitionWorker()
{
    // One thread, kept: the definitions it read are freed where their memory lies.
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
}

DefinitionWorker::~DefinitionWorker()
{
    m_thread.waitForDone();
}

ui::xform::def::Transformer DefinitionWorker::read(
    const std::function<ui::xform::def::Transformer()>& read)
{
    ui::xform::def::Transformer result;
    QSemaphore done;
    m_thread.start([&] {
        result = read();
        done.release();
    });
    done.acquire();
    return result;
}

void DefinitionWorker::discard(ui::xform::def::Transformer&& definition)
{
    // Held by a pointer the task alone owns, since the pool takes only copyable tasks.
    auto held = std::make_shared<ui::xform::def::Transformer>(std::move(definition));
    m_thread.start([held = std::move(held)]() mutable { held.reset(); });
}
