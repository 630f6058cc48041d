#include "Sim.h"
#include "protocol/ProtocolNames.h"
#  include "link/PeerClient.h"
