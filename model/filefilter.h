// One file filter of a file dialog: its name patterns and its description. Shared by the
// file settings of parameters and the file-filter conversions of the UI core layer.
#pragma once

#include <QList>
#include <QString>

#include "fields.h"

namespace ui::core {

#define VELMORA_FILE_FILTER_FIELDS(FIELD, CARRIED) \
    FIELD(QList<QString>, patterns)                \
    FIELD(QString, description)

struct FileFilter
{
    VELMORA_RECORD(FileFilter, VELMORA_FILE_FILTER_FIELDS)
};

inline bool operator==(const FileFilter& a, const FileFilter& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_FILE_FILTER_FIELDS)
}

} // namespace ui::core
