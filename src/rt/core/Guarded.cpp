/*
 * Builds the error line by rethrowing the exception being handled. A runtime Error gives its name
 * and message, another std::exception its message, and anything else a fixed text.
 */
#include "rt/core/Guarded.h"

#include <exception>
#include <string>

#include "rt/core/Errors.h"
#include "rt/core/Trace.h"

namespace rt {

void logCaught(std::string_view where) {
    std::string line = "Error in ";
    line += where;
    line += ": ";
    try {
        throw;
    } catch (const Error& e) {
        line += e.name();
        line += ": ";
        line += e.what();
    } catch (const std::exception& e) {
        line += e.what();
    } catch (...) {
        line += "unknown exception";
    }
    logError(line);
}

}  // namespace rt
