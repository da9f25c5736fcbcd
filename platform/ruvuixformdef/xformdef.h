// The definition library: everything the editor calls of it.
//  - transformerjson.h   .ruxj reading and writing, port JSON. Files are opened with
//                        toTransformer(const QByteArray& utf8, errors) on their bytes and
//                        saved with toJsonByteArray(transformer, errors, format), which
//                        refuses (empty result, one message) what would not read back.
//  - ruxlegacyreader.h   the legacy .rux reader
//  - attributetype.h     attribute type texts
//  - xformtemplates.h    values of the new-transformer template
// changeToCamelCase, the row label of a port without a display name, is declared with the
// ports in ports.h.
#pragma once

#include "attributetype.h"
#include "ports.h"
#include "ruxlegacyreader.h"
#include "transformerjson.h"
#include "xformtemplates.h"
