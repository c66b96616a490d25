// First module of the page: installs the message routing before any other script posts.
import { installMessageRouting } from './message-bus.js';

installMessageRouting(window);
