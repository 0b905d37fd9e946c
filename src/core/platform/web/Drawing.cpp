/*
 * Reports to callers that the browser build does not draw in software.
 */
#include "core/platform/Drawing.h"

namespace brimoza {

bool DrawsInSoftware() { return false; }

}
