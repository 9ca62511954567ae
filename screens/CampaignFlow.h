// CampaignFlow.h -- the screens between campaign scenarios: result and opening texts, the reward, the end
#pragma once

// A reward unit on the unit panel after a brilliant victory (or an open reward gate), else the
// next scenario's first turn.
void GiveCampaignReward();
// The new-equipment list of the campaign nation since the previous scenario, then the first turn.
void ListNewCampaignEquipment();
// The ended campaign scenario is left: the campaign goes on to its next block or ends.
void LeaveCampaignScenario();
// Fills the world hooks of the campaign.
void RegisterCampaignFlow();
