// Which system the client library runs on, as the system reports it.
#pragma once

bool clientOnWindowsNt();
