#include "model/HomePath.h"

#include "engine/PathText.h"
#include "model/ToQString.h"

namespace tolm::model {

QString homeRelativePath(std::string_view path, std::string_view home) {
    const std::string_view base = engine::withoutTrailingSlashes(home);
    const bool inside = base.size() > 1 && path.substr(0, base.size()) == base &&
                        (path.size() == base.size() || path[base.size()] == '/');
    if (!inside) return toQString(path);
    return QStringLiteral("~") + toQString(path.substr(base.size()));
}

}  // namespace tolm::model
