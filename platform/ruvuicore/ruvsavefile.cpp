#include "ruvsavefile.h"

#include <QSaveFile>

namespace ui::core {

bool saveWholeFile(const QString& path, const QByteArray& data)
{
    // Unbuffered, so that a write cut short (a full disk) shows in write()'s count: a
    // buffered QSaveFile can commit the part that was written.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(data) == data.size()
           && file.commit();
}

} // namespace ui::core
