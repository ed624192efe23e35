#include "xmlpropertylist.h"
