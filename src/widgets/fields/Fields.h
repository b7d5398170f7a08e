#pragma once

// Every typed field in one include.

#include "widgets/fields/AmountFields.h"
#include "widgets/fields/DateFields.h"
#include "widgets/fields/FieldEdit.h"
#include "widgets/fields/PhoneEdit.h"
#include "widgets/fields/PriorityEdit.h"
