#pragma once

// The one way a saved document (a run's or a merge's) is read: the whole text is checked
// first (its size, its depth, that it is JSON of the kind asked for and of this schema),
// then each value through JsonField, so that every error names the file and the key.
#include <functional>
#include <optional>
#include <string>

#include "documents/json_fields.h"
#include "documents/run_document.h"

namespace korrimet {

enum class DocumentKind { kRun, kMerge };

// The kind of document text is by the keys only it has; none when it is neither, too large,
// too deep or not JSON at all.
std::optional<DocumentKind> KindOf(const std::string& text);

// Checks text as a whole, then calls read on its root; read throws DocumentError for a
// value it refuses. False, with "<file>: <reason>" in error, when anything was refused.
bool ReadDocument(const std::string& text, const std::string& file, DocumentKind kind,
                  const std::function<void(const JsonField&)>& read, std::string& error);

}  // namespace korrimet
