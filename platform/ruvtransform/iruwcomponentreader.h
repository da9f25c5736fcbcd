// Recognition of Flowloom workflow files.
#pragma once

#include <QString>

#include "bexa/ex/ustring.h"

// A path as the toolkit string the workflow library takes: UTF-8 bytes.
using RUWPath = bexa::ex::UString<bexa::ex::Encoding::Utf8>;

// The toolkit string of a path given as Qt text.
inline RUWPath toRUWPath(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    return RUWPath(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

class IRUWComponentReader
{
public:
    // True when the file at `path` begins with the workflow header "RUW0001". A file that is
    // missing, unreadable or shorter than the header is no workflow file.
    static bool IsValidRUWFile(const RUWPath& path);
};
