// Page script of the web-client simulator.
//
// It plays the messaging service's web client: a login screen with an access code drawn on
// a canvas, a short sync with title changes once the phone has scanned, and then a live
// model of the account (own profile, contacts, chats, groups, messages, calls). Page
// scripts drive the model through window.SimWeb; the phone side (the simulator server)
// reaches the page through /sim/events, and the page reports what the account sends to
// /sim/sent and every other change it makes to /sim/action.
(function () {
  'use strict';

  const RETRY_MS = 500;
  const QR_REFRESH_MS = 20000;
  const ACK_DELIVERED_MS = 50;
  const TOKEN_KEY = 'simweb-session';
  // The page's own name as a linked device of the account. Kept for the tab's life, so a
  // reload is the same device and a page whose session storage was cleared can still end
  // the session it held; two programs (two browsers) are two devices.
  const PAGE_KEY = 'simweb-page';
  const LINK_KEY = 'simweb-linked';
  const pageId = sessionStorage.getItem(PAGE_KEY) ||
    Math.floor(Math.random() * 0x100000000).toString(16).toUpperCase().padStart(8, '0');
  sessionStorage.setItem(PAGE_KEY, pageId);
  // Shown one after the other between the scan and the chat list. The login screen itself
  // never changes the title, so a watcher that counts title changes sees the login only
  // after the phone has scanned.
  const SYNC_TITLES = [
    'WhatsApp · Conectando…',
    'WhatsApp · Carregando conversas 35%',
    'WhatsApp · Carregando conversas 80%',
    'WhatsApp · Carregando conversas 100%',
    'WhatsApp',
  ];

  const listeners = { message: [], call: [], phase: [], ack: [] };
  const model = {
    phase: 'loading',
    frozen: false,
    // Sends the page still completes before it holds every later one; -1: no limit.
    sendsLeft: -1,
    me: null,
    contacts: new Map(),
    chats: new Map(),
    groups: new Map(),
    messages: new Map(),
    calls: new Map(),
    products: [],
    unregistered: new Set(),
    keepAlive: false,
    selected: '',
  };
  let lastSeq = 0;
  let qrTimer = null;
  let qrCount = 0;
  let sendCounter = 0;
  let resumeWaiters = [];
  let postChain = Promise.resolve();

  // ---- talking to the simulator server -------------------------------------------------

  function post(path, payload) {
    // One report at a time, so the server records sends in the order the account made them.
    postChain = postChain
      .then(() => fetch(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(payload),
      }))
      .catch(() => undefined);
    return postChain;
  }

  function reportAction(action, detail) {
    post('/sim/action', Object.assign({ action: action }, detail || {}));
  }

  async function getJson(path) {
    const response = await fetch(path, { cache: 'no-store' });
    return response.json();
  }

  // Long polling: the server answers as soon as there is an event (or after a while with
  // none), so the page needs no timer of its own and hears of events at once even when the
  // browser slows down the timers of a hidden page.
  async function poll() {
    for (;;) {
      try {
        const answer = await getJson('/sim/events?wait=1&page=' + pageId + '&after=' + lastSeq);
        for (const event of answer.events) {
          lastSeq = Math.max(lastSeq, event.seq);
          handleEvent(event);
        }
      } catch (e) {
        // The server may be restarting; try again shortly.
        await delay(RETRY_MS);
      }
    }
  }

  const eventHandlers = {
    // A scan links the page whose code the phone read; one that names no page is for any.
    scan: (e) => { if (!e.page || e.page === pageId) login(e.token); },
    logout: () => logout(),
    message: (e) => receive(e.message),
    call: (e) => ring(e.call),
    freeze: () => setFrozen(true),
    resume: () => setFrozen(false),
    'hold-sends': (e) => { model.sendsLeft = e.after; },
    'release-sends': () => releaseSends(),
    reset: () => {
      localStorage.removeItem(TOKEN_KEY);
      sessionStorage.removeItem(LINK_KEY);
      location.reload();
    },
  };

  function handleEvent(event) {
    const handler = eventHandlers[event.kind];
    if (handler) handler(event);
  }

  // ---- phases: loading → qr → syncing → main -------------------------------------------

  function setPhase(phase) {
    model.phase = phase;
    for (const id of ['view-loading', 'view-login', 'view-main']) {
      document.getElementById(id).classList.add('hidden');
    }
    const views = { loading: 'view-loading', qr: 'view-login', syncing: 'view-loading', main: 'view-main' };
    document.getElementById(views[phase]).classList.remove('hidden');
    emit('phase', phase);
    if (phase === 'main') render();
  }

  async function boot() {
    const saved = localStorage.getItem(TOKEN_KEY) || '';
    const session = await getJson('/sim/session?token=' + encodeURIComponent(saved));
    lastSeq = session.lastSeq;
    if (saved && session.linked) {
      sessionStorage.setItem(LINK_KEY, saved);
      await enterMain();
    } else {
      // A page that forgot its session (the logout clears its storage) unlinks that device.
      const forgotten = sessionStorage.getItem(LINK_KEY);
      if (forgotten) post('/sim/session-ended', { token: forgotten });
      sessionStorage.removeItem(LINK_KEY);
      localStorage.removeItem(TOKEN_KEY);
      showLogin();
    }
    poll();
  }

  function showLogin() {
    // The phone scans the code of a page that shows one; the server learns which pages do.
    post('/sim/code-shown', { page: pageId });
    setPhase('qr');
    qrCount = 0;
    drawQr();
    clearInterval(qrTimer);
    qrTimer = setInterval(drawQr, QR_REFRESH_MS);
  }

  async function login(token) {
    if (model.phase !== 'qr') return;
    clearInterval(qrTimer);
    localStorage.setItem(TOKEN_KEY, token);
    sessionStorage.setItem(LINK_KEY, token);
    post('/sim/linked', { page: pageId, token: token });
    await enterMain();
  }

  async function enterMain() {
    setPhase('syncing');
    loadAccount(await getJson('/sim/account'));
    for (const title of SYNC_TITLES) {
      await nextTask();
      document.title = title;
    }
    setPhase('main');
  }

  function logout() {
    localStorage.removeItem(TOKEN_KEY);
    sessionStorage.removeItem(LINK_KEY);
    clearModel();
    document.title = 'WhatsApp';
    showLogin();
  }

  function setFrozen(frozen) {
    model.frozen = frozen;
    document.getElementById('frozen').classList.toggle('hidden', !frozen);
    if (!frozen) {
      const waiters = resumeWaiters;
      resumeWaiters = [];
      waiters.forEach((resolve) => resolve());
    }
  }

  function delay(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Resolves in a later task of the event loop, so each title change is a change of its own,
  // without a timer (timers of hidden pages are slowed down to a second or more).
  function nextTask() {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      channel.port2.postMessage(null);
    });
  }

  // ---- the access code -----------------------------------------------------------------

  // A small deterministic generator, so the same code number always draws the same picture.
  function generator(seed) {
    let x = seed >>> 0 || 0x9e3779b9;
    return () => {
      x ^= x << 13; x >>>= 0;
      x ^= x >>> 17;
      x ^= x << 5; x >>>= 0;
      return x;
    };
  }

  function drawFinder(ctx, col, row, size) {
    ctx.fillStyle = '#122e31';
    ctx.fillRect(col * size, row * size, 7 * size, 7 * size);
    ctx.fillStyle = '#ffffff';
    ctx.fillRect((col + 1) * size, (row + 1) * size, 5 * size, 5 * size);
    ctx.fillStyle = '#122e31';
    ctx.fillRect((col + 2) * size, (row + 2) * size, 3 * size, 3 * size);
  }

  function inFinder(col, row, n) {
    const near = (v) => v < 8;
    const far = (v) => v >= n - 8;
    return (near(col) && near(row)) || (far(col) && near(row)) || (near(col) && far(row));
  }

  function drawQr() {
    qrCount += 1;
    const canvas = document.getElementById('qr');
    const ctx = canvas.getContext('2d');
    const n = 37;
    const size = Math.floor(canvas.width / (n + 2));
    const next = generator(0x51ed + qrCount * 7919);
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.save();
    ctx.translate(size, size);
    ctx.fillStyle = '#122e31';
    for (let row = 0; row < n; row += 1) {
      for (let col = 0; col < n; col += 1) {
        if (inFinder(col, row, n) || (next() & 1) === 0) continue;
        // Rounded modules: their soft edges are part of the look of the code.
        ctx.beginPath();
        ctx.arc(col * size + size / 2, row * size + size / 2, size * 0.46, 0, 2 * Math.PI);
        ctx.fill();
      }
    }
    drawFinder(ctx, 0, 0, size);
    drawFinder(ctx, n - 7, 0, size);
    drawFinder(ctx, 0, n - 7, size);
    ctx.restore();
    canvas.dataset.ref = '2@SIM' + qrCount;
  }

  // ---- the account model ---------------------------------------------------------------

  function clearModel() {
    model.me = null;
    for (const key of ['contacts', 'chats', 'groups', 'messages', 'calls']) model[key].clear();
    model.products = [];
    model.unregistered.clear();
  }

  function loadAccount(account) {
    clearModel();
    model.me = Object.assign({ status: '', battery: 100, plugged: false, picture: '' }, account.me);
    for (const c of account.contacts || []) addContact(c);
    for (const g of account.groups || []) addGroup(g);
    for (const c of account.chats || []) {
      const chat = ensureChat(c.id);
      for (const m of c.messages || []) addMessage(chat, storedMessage(chat, m));
      chat.unreadCount = 0;
    }
    model.products = account.products || [];
    for (const id of account.unregistered || []) model.unregistered.add(id);
  }

  function addContact(c) {
    const contact = Object.assign({ name: '', pushname: '', isMyContact: false, isBusiness: false,
      isBlocked: false, status: '', lastSeen: 0 }, c);
    model.contacts.set(contact.id, contact);
    return contact;
  }

  function addGroup(g) {
    const group = Object.assign({ desc: '', announce: false, icon: '', participants: [] }, g);
    group.participants = group.participants.map((p) => Object.assign({ isAdmin: false, isSuperAdmin: false }, p));
    model.groups.set(group.id, group);
    if (isMember(group)) ensureChat(group.id);
    return group;
  }

  function isMember(group) {
    return group.participants.some((p) => p.id === model.me.id);
  }

  function participant(group, id) {
    return group.participants.find((p) => p.id === id);
  }

  function ensureChat(id) {
    let chat = model.chats.get(id);
    if (!chat) {
      chat = { id: id, isGroup: id.endsWith('@g.us'), t: 0, unreadCount: 0, archive: false,
        pin: 0, muteExpiration: 0, isReadOnly: false, messages: [] };
      model.chats.set(id, chat);
    }
    return chat;
  }

  function storedMessage(chat, m) {
    sendCounter += 1;
    const fromMe = !!m.fromMe;
    const other = chat.isGroup ? (m.author || chat.id) : chat.id;
    return Object.assign({
      id: (fromMe ? 'true_' : 'false_') + chat.id + '_SEED' + sendCounter.toString(16).toUpperCase(),
      type: 'chat', from: fromMe ? model.me.id : other, to: fromMe ? chat.id : model.me.id,
      ack: fromMe ? 3 : 0, isNewMsg: false,
    }, m, { fromMe: fromMe, chatId: chat.id });
  }

  function addMessage(chat, message) {
    chat.messages.push(message);
    chat.t = Math.max(chat.t, message.t || 0);
    model.messages.set(message.id, message);
  }

  function contactName(id) {
    const c = model.contacts.get(id);
    if (c) return c.name || c.pushname || '+' + id.split('@')[0];
    const g = model.groups.get(id);
    if (g) return g.name;
    return '+' + id.split('@')[0];
  }

  // ---- what arrives from the phone side ------------------------------------------------

  function receive(incoming) {
    if (!model.me) return;
    let contact = model.contacts.get(incoming.from) || addContact({ id: incoming.from });
    if (incoming.pushName) contact.pushname = incoming.pushName;
    const chat = ensureChat(incoming.chatId);
    if (chat.isGroup && !model.groups.has(chat.id)) {
      addGroup({ id: chat.id, name: chat.id, participants: [{ id: model.me.id }, { id: incoming.from }] });
    }
    const message = Object.assign({}, incoming, {
      fromMe: false, to: chat.isGroup ? chat.id : model.me.id, author: chat.isGroup ? incoming.from : undefined,
      notifyName: contact.pushname, ack: 0, isNewMsg: true, body: incoming.body || '',
    });
    delete message.pushName;
    delete message.number;
    delete message.group;
    chat.archive = false;
    chat.unreadCount += 1;
    addMessage(chat, message);
    emit('message', message);
    render();
  }

  function ring(call) {
    if (!model.me) return;
    const record = Object.assign({ state: 'ringing' }, call);
    model.calls.set(call.id, record);
    emit('call', record);
  }

  // ---- events for page scripts ---------------------------------------------------------

  function emit(kind, value) {
    for (const fn of listeners[kind] || []) {
      try { fn(value); } catch (e) { console.error('SimWeb listener: ' + e); }
    }
  }

  function on(kind, fn) {
    if (!listeners[kind]) throw new Error('unknown SimWeb event ' + kind);
    listeners[kind].push(fn);
    return () => { listeners[kind] = listeners[kind].filter((f) => f !== fn); };
  }

  // ---- operations of the account -------------------------------------------------------

  // Every operation first waits while the page is frozen (it "stops answering") and fails
  // once the session is gone, the way a logged-out client refuses to act.
  async function answering() {
    if (model.frozen) await new Promise((resolve) => resumeWaiters.push(resolve));
    if (!isAuthenticated()) throw new Error('sessão desconectada');
  }

  function isAuthenticated() {
    return model.phase === 'syncing' || model.phase === 'main';
  }

  function validChatId(id) {
    return /^[0-9]{8,15}@c\.us$/.test(id) || /^[0-9-]{6,40}@g\.us$/.test(id) || id === 'status@broadcast';
  }

  function exists(id) {
    return /^[0-9]{10,15}@c\.us$/.test(id) && !model.unregistered.has(id);
  }

  function dataBytes(data) {
    if (!data) return 0;
    const base64 = String(data).replace(/^data:[^,]*,/, '');
    const padding = (base64.match(/=+$/) || [''])[0].length;
    return Math.max(0, Math.floor(base64.length * 3 / 4) - padding);
  }

  function checkCanSend(chatId, createChat) {
    if (!validChatId(chatId)) throw new Error('destino inválido: ' + chatId);
    if (chatId === 'status@broadcast') return;
    if (chatId.endsWith('@g.us')) {
      const group = model.groups.get(chatId);
      if (!group || !isMember(group)) throw new Error('você não participa do grupo ' + chatId);
      const me = participant(group, model.me.id);
      if (group.announce && !me.isAdmin) throw new Error('só administradores enviam mensagens');
      return;
    }
    if (!exists(chatId)) throw new Error('número não registrado: ' + chatId);
    if (!model.chats.has(chatId) && !createChat) throw new Error('conversa inexistente: ' + chatId);
  }

  // A held send stays unanswered, the way a message stuck on the phone's clock icon does,
  // while the rest of the page goes on answering.
  const heldSends = [];

  async function sendAllowed() {
    if (model.sendsLeft === 0) await new Promise((resolve) => heldSends.push(resolve));
    else if (model.sendsLeft > 0) model.sendsLeft -= 1;
  }

  function releaseSends() {
    model.sendsLeft = -1;
    heldSends.splice(0).forEach((resolve) => resolve());
  }

  // draft: { type, body, caption, filename, mimetype, isPtt, data, options, createChat }
  async function send(chatId, draft) {
    await answering();
    await sendAllowed();
    await answering();
    checkCanSend(chatId, draft.createChat !== false);
    sendCounter += 1;
    const toStatus = chatId === 'status@broadcast';
    const message = {
      id: 'true_' + chatId + '_' + pageId + 'OUT' + (0x10000 + sendCounter).toString(16).toUpperCase(),
      fromMe: true, from: model.me.id, to: chatId, chatId: chatId,
      type: draft.type || 'chat', body: draft.body || '', caption: draft.caption || '',
      filename: draft.filename || '', mimetype: draft.mimetype || '', isPtt: !!draft.isPtt,
      size: dataBytes(draft.data), t: Math.floor(Date.now() / 1000), ack: 1,
      options: draft.options || {}, notifyName: model.me.pushname, isNewMsg: true,
    };
    // Status posts go to the contacts' status lists, not to a chat of their own.
    if (toStatus) model.messages.set(message.id, message);
    else addMessage(ensureChat(chatId), message);
    post('/sim/sent', {
      id: message.id, page: pageId, to: chatId, type: message.type,
      text: message.caption || message.body, caption: message.caption,
      filename: message.filename, mimetype: message.mimetype, isPtt: message.isPtt,
      dataBytes: message.size, options: message.options,
    });
    setTimeout(() => { message.ack = 2; emit('ack', message); }, ACK_DELIVERED_MS);
    render();
    return message;
  }

  async function act(action, detail, change) {
    await answering();
    const result = change ? change() : undefined;
    reportAction(action, detail);
    render();
    return result;
  }

  function requireChat(id) {
    const chat = model.chats.get(id);
    if (!chat) throw new Error('conversa inexistente: ' + id);
    return chat;
  }

  function requireGroup(id, asAdmin) {
    const group = model.groups.get(id);
    if (!group || !isMember(group)) throw new Error('você não participa do grupo ' + id);
    if (asAdmin && !participant(group, model.me.id).isAdmin) throw new Error('você não é administrador de ' + id);
    return group;
  }

  function newGroupId() {
    sendCounter += 1;
    return '1203639' + String(100000000000 + sendCounter) + '@g.us';
  }

  const operations = {
    markRead: (chatId) => act('markRead', { chatId: chatId }, () => {
      const chat = model.chats.get(chatId);
      if (!chat) return false;
      chat.unreadCount = 0;
      chat.messages.forEach((m) => { if (!m.fromMe) m.isNewMsg = false; });
      return true;
    }),
    deleteChat: (chatId) => act('deleteChat', { chatId: chatId }, () => {
      const chat = model.chats.get(chatId);
      if (chat) chat.messages.forEach((m) => model.messages.delete(m.id));
      return model.chats.delete(chatId);
    }),
    clearChat: (chatId) => act('clearChat', { chatId: chatId }, () => {
      const chat = requireChat(chatId);
      chat.messages.forEach((m) => model.messages.delete(m.id));
      chat.messages = [];
      chat.unreadCount = 0;
      return true;
    }),
    archiveChat: (chatId, on) => act(on ? 'archive' : 'unarchive', { chatId: chatId }, () => {
      requireChat(chatId).archive = !!on;
      return true;
    }),
    pinChat: (chatId, on) => act(on ? 'pin' : 'unpin', { chatId: chatId }, () => {
      requireChat(chatId).pin = on ? Math.floor(Date.now() / 1000) : 0;
      return true;
    }),
    setPresence: (chatId, state, ms) => act('presence', { chatId: chatId, state: state, duration: ms }),
    block: (id, on) => act(on ? 'block' : 'unblock', { id: id }, () => {
      const contact = model.contacts.get(id) || addContact({ id: id });
      contact.isBlocked = !!on;
      return true;
    }),
    react: (messageId, emoji) => act('reaction', { messageId: messageId, reaction: emoji }, () => {
      const message = model.messages.get(messageId);
      if (!message) throw new Error('mensagem inexistente: ' + messageId);
      message.reaction = emoji;
      return true;
    }),
    createGroup: (name, ids) => act('createGroup', { name: name, participants: ids }, () => {
      const group = addGroup({ id: newGroupId(), name: name, owner: model.me.id,
        creation: Math.floor(Date.now() / 1000), inviteCode: 'SIM' + sendCounter,
        participants: [{ id: model.me.id, isAdmin: true, isSuperAdmin: true }]
          .concat(ids.filter(exists).map((id) => ({ id: id }))) });
      return group.id;
    }),
    addParticipants: (gid, ids) => act('addParticipants', { groupId: gid, participants: ids }, () => {
      const group = requireGroup(gid, true);
      for (const id of ids.filter(exists)) if (!participant(group, id)) group.participants.push({ id: id, isAdmin: false, isSuperAdmin: false });
      return true;
    }),
    removeParticipants: (gid, ids) => act('removeParticipants', { groupId: gid, participants: ids }, () => {
      const group = requireGroup(gid, true);
      group.participants = group.participants.filter((p) => !ids.includes(p.id) || p.isSuperAdmin);
      return true;
    }),
    promote: (gid, ids) => act('promoteParticipants', { groupId: gid, participants: ids }, () => {
      const group = requireGroup(gid, true);
      group.participants.forEach((p) => { if (ids.includes(p.id)) p.isAdmin = true; });
      return true;
    }),
    demote: (gid, ids) => act('demoteParticipants', { groupId: gid, participants: ids }, () => {
      const group = requireGroup(gid, true);
      group.participants.forEach((p) => { if (ids.includes(p.id) && !p.isSuperAdmin) p.isAdmin = false; });
      return true;
    }),
    leaveGroup: (gid) => act('leaveGroup', { groupId: gid }, () => {
      const group = requireGroup(gid, false);
      group.participants = group.participants.filter((p) => p.id !== model.me.id);
      requireChat(gid).isReadOnly = true;
      return true;
    }),
    setGroupAnnouncement: (gid, on) => act('setGroupAnnouncement', { groupId: gid, value: !!on }, () => {
      requireGroup(gid, true).announce = !!on;
      return true;
    }),
    inviteCode: (gid) => act('inviteCode', { groupId: gid }, () => requireGroup(gid, true).inviteCode),
    revokeInvite: (gid) => act('revokeInvite', { groupId: gid }, () => {
      const group = requireGroup(gid, true);
      sendCounter += 1;
      group.inviteCode = 'SIMREV' + sendCounter;
      return group.inviteCode;
    }),
    joinByCode: (code) => act('joinGroup', { code: code }, () => {
      const group = Array.from(model.groups.values()).find((g) => g.inviteCode === code);
      if (!group) throw new Error('convite inválido: ' + code);
      if (!isMember(group)) group.participants.push({ id: model.me.id, isAdmin: false, isSuperAdmin: false });
      ensureChat(group.id).isReadOnly = false;
      return group.id;
    }),
    setGroupIcon: (gid, data) => act('setGroupIcon', { groupId: gid, dataBytes: dataBytes(data) }, () => {
      requireGroup(gid, true).icon = data;
      return true;
    }),
    setMyName: (name) => act('setMyName', { name: name }, () => { model.me.pushname = name; return true; }),
    setMyStatus: (text) => act('setMyStatus', { status: text }, () => { model.me.status = text; return true; }),
    setMyPicture: (data) => act('setMyPicture', { dataBytes: dataBytes(data) }, () => { model.me.picture = data; return true; }),
    rejectCall: (id) => act('rejectCall', { callId: id }, () => {
      const call = model.calls.get(id);
      if (!call || call.state !== 'ringing') return false;
      call.state = 'rejected';
      return true;
    }),
    setKeepAlive: (on) => act('setKeepAlive', { value: !!on }, () => { model.keepAlive = !!on; return true; }),
  };

  // ---- rendering -----------------------------------------------------------------------

  function element(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  function render() {
    if (model.phase !== 'main' || !model.me) return;
    document.getElementById('me').textContent = model.me.pushname + ' (+' + model.me.id.split('@')[0] + ')';
    const list = document.getElementById('chat-list');
    list.replaceChildren();
    const chats = Array.from(model.chats.values()).sort((a, b) => b.t - a.t);
    for (const chat of chats) {
      const item = element('li', undefined, chat.id === model.selected ? 'selected' : '');
      if (chat.unreadCount) item.append(element('span', String(chat.unreadCount), 'unread'));
      item.append(element('div', contactName(chat.id)));
      const last = chat.messages[chat.messages.length - 1];
      item.append(element('div', last ? (last.body || last.caption || last.type) : '', 'last'));
      item.addEventListener('click', () => { model.selected = chat.id; operations.markRead(chat.id); });
      list.append(item);
    }
    renderConversation();
  }

  function renderConversation() {
    const chat = model.chats.get(model.selected);
    document.getElementById('chat-title').textContent = chat ? contactName(chat.id) : '';
    const box = document.getElementById('messages');
    box.replaceChildren();
    for (const m of chat ? chat.messages : []) {
      box.append(element('li', m.body || m.caption || '[' + m.type + ']', m.fromMe ? 'out' : 'in'));
    }
  }

  document.getElementById('notice-close').addEventListener('click', () => {
    document.getElementById('notice').classList.add('hidden');
  });

  // ---- the page's own API --------------------------------------------------------------

  window.SimWeb = Object.freeze(Object.assign({
    version: '1.0',
    phase: () => model.phase,
    isAuthenticated: isAuthenticated,
    isMainLoaded: () => model.phase === 'main' && !model.frozen,
    isPhoneOnline: () => isAuthenticated() && !model.frozen,
    on: on,
    me: () => model.me,
    contacts: () => Array.from(model.contacts.values()),
    contact: (id) => model.contacts.get(id) || null,
    chats: () => Array.from(model.chats.values()),
    chat: (id) => model.chats.get(id) || null,
    openChat: (id) => ensureChat(id),
    groups: () => Array.from(model.groups.values()).filter(isMember),
    group: (id) => model.groups.get(id) || null,
    message: (id) => model.messages.get(id) || null,
    call: (id) => model.calls.get(id) || null,
    products: () => model.products.slice(),
    keepAlive: () => model.keepAlive,
    exists: exists,
    displayName: contactName,
    profilePictureUrl: (id) => location.origin + '/sim/avatar?id=' + encodeURIComponent(id),
    inviteLink: (code) => location.origin + '/invite/' + code,
    setClientLabel: (text) => { document.getElementById('client-label').textContent = text; },
    send: send,
  }, operations));

  boot();
})();
