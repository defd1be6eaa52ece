#pragma once
// The database layer in one include: Workspace, Transaction, Database, Recordset, Error.
#include "platform/dao/Database.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/Workspace.h"
