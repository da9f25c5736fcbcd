/*
 * Recognises a workflow file by its leading bytes alone, reading no further than the header's
 * length; a shorter file simply compares unequal.
 */
#include "iruwcomponentreader.h"

#include <QFile>

#include "constants.h"

bool IRUWComponentReader::IsValidRUWFile(const RUWPath& path)
{
    QFile file(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.length())));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kRUW1HeaderStr.length());
    return head == QByteArrayView(kRUW1HeaderStr.data(), kRUW1HeaderStr.length());
}
