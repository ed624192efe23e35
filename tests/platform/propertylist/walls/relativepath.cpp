#include "../../../../platform/propertylist/xmlpropertylist.h"
