// First module of the page: installs the message routing before any other script posts, then
// the page-wide direct-call objects and the handlers of an embedding page's messages.
import { installMessageRouting } from './message-bus.js';
import { installEmbeddingHandlers } from './embedding-messages.js';
import './direct-call-objects.js';

installMessageRouting(window);
installEmbeddingHandlers(window);
