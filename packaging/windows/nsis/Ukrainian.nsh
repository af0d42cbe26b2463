;Language: Ukrainian (1058)
;The pages of the project's installer and uninstaller: NSIS's Modern UI texts, corrected where
;NSIS's own Ukrainian.nsh has Russian words and calques. What no page here shows falls back to
;NSIS's English.

!insertmacro LANGFILE "Ukrainian" = "Українська" "Ukrayins'ka"

!ifdef MUI_WELCOMEPAGE
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TITLE "Вас вітає майстер встановлення $(^NameDA)"
  ${LangFileString} MUI_TEXT_WELCOME_INFO_TEXT "Майстер встановить $(^NameDA) на цей комп’ютер.$\r$\n$\r$\n$_CLICK"
!endif

!ifdef MUI_DIRECTORYPAGE
  ${LangFileString} MUI_TEXT_DIRECTORY_TITLE "Тека встановлення"
  ${LangFileString} MUI_TEXT_DIRECTORY_SUBTITLE "Виберіть теку, у яку буде встановлено $(^NameDA)."
!endif

!ifdef MUI_INSTFILESPAGE
  ${LangFileString} MUI_TEXT_INSTALLING_TITLE "Встановлення"
  ${LangFileString} MUI_TEXT_INSTALLING_SUBTITLE "Зачекайте, поки $(^NameDA) встановлюється."
  ${LangFileString} MUI_TEXT_FINISH_TITLE "Встановлення завершено"
  ${LangFileString} MUI_TEXT_FINISH_SUBTITLE "Встановлення успішно завершено."
  ${LangFileString} MUI_TEXT_ABORT_TITLE "Встановлення перервано"
  ${LangFileString} MUI_TEXT_ABORT_SUBTITLE "Встановлення не завершено."
!endif

!ifdef MUI_UNINSTFILESPAGE
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_TITLE "Видалення"
  ${LangFileString} MUI_UNTEXT_UNINSTALLING_SUBTITLE "Зачекайте, поки $(^NameDA) видаляється."
  ${LangFileString} MUI_UNTEXT_FINISH_TITLE "Видалення завершено"
  ${LangFileString} MUI_UNTEXT_FINISH_SUBTITLE "Видалення успішно завершено."
  ${LangFileString} MUI_UNTEXT_ABORT_TITLE "Видалення перервано"
  ${LangFileString} MUI_UNTEXT_ABORT_SUBTITLE "Видалення не завершено."
!endif

!ifdef MUI_FINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_INFO_TITLE "Встановлення $(^NameDA) завершено"
  ${LangFileString} MUI_TEXT_FINISH_INFO_TEXT "$(^NameDA) встановлено на цей комп’ютер.$\r$\n$\r$\nНатисніть «Готово», щоб закрити майстер."
  ${LangFileString} MUI_TEXT_FINISH_INFO_REBOOT "Щоб завершити встановлення $(^NameDA), комп’ютер потрібно перезавантажити. Перезавантажити зараз?"
!endif

!ifdef MUI_FINISHPAGE | MUI_UNFINISHPAGE
  ${LangFileString} MUI_TEXT_FINISH_REBOOTNOW "Перезавантажити зараз"
  ${LangFileString} MUI_TEXT_FINISH_REBOOTLATER "Перезавантажити пізніше самостійно"
  ${LangFileString} MUI_TEXT_FINISH_RUN "&Запустити $(^NameDA)"
  ${LangFileString} MUI_TEXT_FINISH_SHOWREADME "&Показати відомості про програму"
  ${LangFileString} MUI_BUTTONTEXT_FINISH "&Готово"
!endif

!ifdef MUI_STARTMENUPAGE
  ${LangFileString} MUI_TEXT_STARTMENU_TITLE "Тека в меню «Пуск»"
  ${LangFileString} MUI_TEXT_STARTMENU_SUBTITLE "Виберіть теку в меню «Пуск» для ярликів $(^NameDA)."
  ${LangFileString} MUI_INNERTEXT_STARTMENU_TOP "Виберіть теку для ярликів програми або введіть назву нової."
  ${LangFileString} MUI_INNERTEXT_STARTMENU_CHECKBOX "Не створювати ярликів"
!endif

!ifdef MUI_UNCONFIRMPAGE
  ${LangFileString} MUI_UNTEXT_CONFIRM_TITLE "Видалення $(^NameDA)"
  ${LangFileString} MUI_UNTEXT_CONFIRM_SUBTITLE "Видалення $(^NameDA) з цього комп’ютера."
!endif

!ifdef MUI_ABORTWARNING
  ${LangFileString} MUI_TEXT_ABORTWARNING "Перервати встановлення $(^Name)?"
!endif

!ifdef MUI_UNABORTWARNING
  ${LangFileString} MUI_UNTEXT_ABORTWARNING "Перервати видалення $(^Name)?"
!endif
