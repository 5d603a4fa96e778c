#pragma once

#include <QByteArray>

// A small catalog for the store's suites: quick user-defaults tweaks, tweaks that
// fail, ones that ask before they apply and one that does not fit a laptop.
inline const QByteArray kStoreCatalog = R"([
  {id: 'dock', name: 'Hide the Dock', description: 'Slides the Dock away.', category: 'Interface',
   logout: true, reboot: true, recommended: true,
   actions: [{type: 'defaults', domain: 'com.apple.dock', key: 'autohide', value: true}]},
  {id: 'keys', name: 'Fast key repeat', description: 'Keys repeat sooner.', category: 'Input', reboot: true,
   actions: [{type: 'defaults', domain: 'NSGlobalDomain', key: 'KeyRepeat', value: 2}]},
  {id: 'wifi', name: 'Quiet WIFI scans', description: 'Fewer latency spikes.', category: 'Network',
   recommended: true,
   actions: [{type: 'defaults', domain: 'com.apple.airport', key: 'quiet', value: true}]},
  {id: 'risky', name: 'No hibernation', description: 'd', category: 'Power', risk: 'high', recommended: true,
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'hibernate', value: false}]},
  {id: 'ask', name: 'No Bonjour', description: 'd', category: 'Network', risk: 'medium',
   confirm: 'Other devices will not see this Mac. Go on?',
   actions: [{type: 'defaults', domain: 'com.apple.mdns', key: 'quiet', value: true}]},
  {id: 'desk', name: 'Desktop only', description: 'd', category: 'Power', recommended: true,
   requires: ['desktop'],
   actions: [{type: 'defaults', domain: 'com.apple.power', key: 'desk', value: true}]},
  {id: 'broken', name: 'Broken', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'echo nope >&2; exit 3', check: 'false'}]},
  {id: 'broken2', name: 'Also broken', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'echo still no >&2; exit 3', check: 'false'}]},
  {id: 'broken3', name: 'Broken too', description: 'd', category: 'Gaming',
   actions: [{type: 'shell', apply: 'exit 5', check: 'false'}]},
])";
