#pragma once

namespace qruvres {
// Registers the library's compiled-in resources (once; safe to call often).
void ensureResources();
} // namespace qruvres
