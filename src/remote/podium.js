// Stage view and remote: one WebSocket, the program pushes every change; the page only draws it.
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const KLUC_TOKENU = "tobrin-relacia";
  const STLMIT_PO_MS = 1000;      // a lost connection that is not back at once: dim and say so
  const ZHASNUT_PO_MS = 5000;     // then the old stanza goes: it must not pass for the current one
  const SPRAVA_MS = 6000;         // how long a message stays
  const OZVI_SA_PO_MS = 4000;     // a quiet program is asked whether it still answers
  const TICHO_MS = 5000;          // and taken for gone when it does not
  let ws = null;
  let cakanie = 500;              // reconnect delay, doubling up to 5 s
  let sparovane = false;
  let prihlasujem = false;        // the session token is on its way, its answer not yet here
  let jednorazovy = null;
  let casovac = null;             // the planned reconnect
  let strata = null;              // timers of a lost connection
  let casovacSpravy = null;
  let poslednaSprava = 0;         // when the program last said anything
  let ozvaOd = 0;                 // when the page last asked it to answer

  // The QR code's one-time token comes in the address fragment: take it and drop it from view.
  function vezmiToken() {
    const m = /(?:^#|&)t=([0-9a-f]{16,128})/.exec(location.hash);
    if (!m) return;
    jednorazovy = m[1];
    history.replaceState(null, "", location.pathname);
    if (ws && ws.readyState === WebSocket.OPEN) {
      posli({ typ: "parovat", jednorazovy: jednorazovy });
      jednorazovy = null;
    }
  }
  vezmiToken();

  function token() {
    try { return localStorage.getItem(KLUC_TOKENU); } catch (e) { return null; }
  }
  function ulozToken(t) {
    try { if (t) localStorage.setItem(KLUC_TOKENU, t); else localStorage.removeItem(KLUC_TOKENU); } catch (e) {}
  }
  // A message stays a few seconds, or until the next one; `hotovo`: a confirmation, not a warning.
  function sprava(text, hotovo) {
    const e = $("sprava");
    e.textContent = text || "";
    e.classList.toggle("hotovo", !!hotovo);
    clearTimeout(casovacSpravy);
    casovacSpravy = text ? setTimeout(() => { e.textContent = ""; }, SPRAVA_MS) : null;
  }
  function posli(o) {
    if (ws && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(o));
    else sprava("Tobrin nie je dostupný, príkaz sa neodoslal.");
  }

  // The stanza as large as the space between the header and the buttons allows; the next
  // stanza gets at most a third of it.
  function prisposob() {
    const m = $("podium"), st = $("strofa"), da = $("dalsia");
    if (m.hidden || !st.textContent) return;
    const cs = getComputedStyle(m), ds = getComputedStyle(da);
    const vyska = m.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
    let naDalsiu = 0;
    if (da.textContent) {
      const najviac = Math.max(Math.round(vyska / 3), Math.round(2 * (parseFloat(ds.lineHeight) || 30)));
      da.style.maxHeight = najviac + "px";
      naDalsiu = Math.min(da.scrollHeight + parseFloat(ds.borderTopWidth), najviac) + parseFloat(ds.marginTop);
    }
    const miesto = vyska - naDalsiu;
    let dole = 16, hore = Math.max(16, Math.min(72, Math.floor(m.clientWidth * 0.11)));
    while (dole < hore) {
      const v = Math.ceil((dole + hore) / 2);
      st.style.fontSize = v + "px";
      if (st.offsetHeight <= miesto) dole = v; else hore = v - 1;
    }
    st.style.fontSize = dole + "px";
  }

  function kresli(s) {
    document.body.classList.toggle("prazdne", !!s.prazdne);
    if (s.farba_pozadia) document.body.style.background = s.farba_pozadia;
    if (s.farba_textu) document.body.style.color = s.farba_textu;
    $("oznacenie").textContent = s.oznacenie || "";
    $("poradie").textContent = s.celkova > 0 && s.aktualna > 0 ? s.aktualna + "/" + s.celkova : "";
    $("strofa").textContent = s.strofa || "";
    $("dalsia").textContent = s.dalsia || "";
    $("podium").hidden = false;
    prisposob();
    $("podium").scrollTop = 0;
  }
  // Nothing of an earlier state stays: a new pairing, another program run, a long loss.
  function vycisti() {
    document.body.classList.add("prazdne");
    for (const id of ["oznacenie", "poradie", "strofa", "dalsia"]) $(id).textContent = "";
  }

  function ukazOvladanie() {
    $("ovladanie").hidden = !sparovane;
    $("parovanie").hidden = sparovane || $("parovanie").dataset.treba !== "1";
    $("ukaz-parovanie").hidden = sparovane || !$("parovanie").hidden;
    prisposob();
  }
  function ovladanieDostupne(ano) {
    for (const b of document.querySelectorAll("#ovladanie button")) b.disabled = !ano;
  }

  function naStratu() {
    $("spojenie").className = "odpojene";
    ovladanieDostupne(false);
    prihlasujem = false;
    if (!strata) {
      strata = [
        setTimeout(() => {
          document.body.classList.add("stare");
          $("nedostupny").hidden = false;
          prisposob();
        }, STLMIT_PO_MS),
        setTimeout(vycisti, ZHASNUT_PO_MS),
      ];
    }
    clearTimeout(casovac);
    casovac = setTimeout(() => { casovac = null; pripoj(); }, cakanie);
    cakanie = Math.min(cakanie * 2, 5000);
  }
  function spojenieObnovene() {
    if (strata) strata.forEach(clearTimeout);
    strata = null;
    document.body.classList.remove("stare");
    $("nedostupny").hidden = true;
    $("spojenie").className = "pripojene";
    ovladanieDostupne(true);
    prisposob();
  }

  function pripoj() {
    const adresa = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws";
    const spojenie = new WebSocket(adresa);
    ws = spojenie;
    spojenie.onopen = () => {
      cakanie = 500;
      poslednaSprava = Date.now();
      ozvaOd = 0;
      spojenieObnovene();
      if (jednorazovy) {
        posli({ typ: "parovat", jednorazovy: jednorazovy });
        jednorazovy = null;
      } else if (token()) {
        prihlasujem = true;
        posli({ typ: "prihlasit", token: token() });
      }
    };
    spojenie.onmessage = (e) => {
      poslednaSprava = Date.now();
      let s;
      try { s = JSON.parse(e.data); } catch (x) { return; }
      switch (s.typ) {
        case "stav": kresli(s); break;
        case "sparovane":
          ulozToken(s.token); sparovane = true; sprava("Zariadenie je spárované.", true);
          $("parovanie").dataset.treba = "0"; ukazOvladanie(); break;
        case "prihlasene":
          prihlasujem = false; sparovane = true; $("parovanie").dataset.treba = "0"; ukazOvladanie(); break;
        case "parovanie_potrebne":
          sparovane = false;
          vycisti();
          $("podium").hidden = true;
          // With a token on its way the form waits for its answer: a paired phone does not flash it.
          if (!prihlasujem) $("parovanie").dataset.treba = "1";
          ukazOvladanie();
          break;
        case "hotovo": sprava(s.sprava, true); break;
        case "chyba":
          // The answer to the token: this program run does not know it.
          if (prihlasujem) { prihlasujem = false; ulozToken(null); }
          sprava(s.sprava);
          break;
      }
    };
    spojenie.onclose = () => {
      if (ws !== spojenie) return;
      ws = null;
      naStratu();
    };
  }

  // A program that went away without closing (its computer asleep, a network gone) says
  // nothing: the page asks now and then and gives up on silence.
  function overSpojenie() {
    if (!ws || ws.readyState !== WebSocket.OPEN) return;
    const t = Date.now();
    if (ozvaOd > poslednaSprava && t - ozvaOd > TICHO_MS) {
      const stare = ws;
      ws = null;
      stare.close();
      naStratu();
      return;
    }
    if (ozvaOd <= poslednaSprava && t - poslednaSprava >= OZVI_SA_PO_MS) {
      ozvaOd = t;
      ws.send(JSON.stringify({ typ: "ozvi_sa" }));
    }
  }
  setInterval(overSpojenie, 1000);

  $("formular-kodu").addEventListener("submit", (e) => {
    e.preventDefault();
    const kod = $("kod").value.trim();
    if (!/^[0-9]{6}$/.test(kod)) { sprava("Kód má šesť číslic."); return; }
    posli({ typ: "parovat", kod: kod });
    $("kod").value = "";
  });
  $("formular-nacitania").addEventListener("submit", (e) => {
    e.preventDefault();
    const text = $("cislo").value.trim();
    if (!text) { sprava("Zadajte číslo piesne alebo kód."); return; }
    posli({ typ: "akcia", akcia: "nacitat", text: text });
    $("cislo").value = "";
  });
  for (const b of document.querySelectorAll("button[data-akcia]"))
    b.addEventListener("click", () => posli({ typ: "akcia", akcia: b.dataset.akcia }));
  $("ukaz-parovanie").addEventListener("click", () => {
    $("parovanie").dataset.treba = "1"; ukazOvladanie(); $("kod").focus();
  });
  // The code scanned again with the page already open.
  window.addEventListener("hashchange", vezmiToken);
  // Back on the network, or back in front: reconnect now instead of after the planned delay,
  // and make sure an open connection still answers.
  const hnedPripoj = () => {
    if (casovac !== null) {
      clearTimeout(casovac); casovac = null; pripoj();
    } else if (ws && ws.readyState === WebSocket.OPEN && ozvaOd <= poslednaSprava) {
      ozvaOd = Date.now();
      ws.send(JSON.stringify({ typ: "ozvi_sa" }));
    }
  };
  window.addEventListener("online", hnedPripoj);
  document.addEventListener("visibilitychange", () => { if (!document.hidden) hnedPripoj(); });
  window.addEventListener("resize", prisposob);
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(prisposob);
  ukazOvladanie();
  $("ukaz-parovanie").hidden = false;
  pripoj();
})();
