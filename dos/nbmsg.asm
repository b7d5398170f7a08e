; nbmsg: carries notices as NetBIOS datagrams to a group name that every workstation adds. Each workstation
; keeps one Receive Datagram pending on that name. All commands are network control blocks (NCBs) on
; adapter 0, submitted with INT 5Ch (ES:BX = the NCB).

MODULE_PARAGRAPHS equ 140
%include "common.inc"

NETBIOS_VECTOR  equ 5Ch
NO_NAME         equ 0FFh            ; the name number while the group name is not ours

; Commands; 80h added means "return at once and call the post routine when done".
NB_SEND_DATAGRAM_NOWAIT  equ 0A0h
NB_RECEIVE_DATAGRAM_NOWAIT equ 0A1h
NB_ADD_GROUP_NAME_NOWAIT equ 0B6h
NB_DELETE_NAME           equ 31h
NB_CANCEL                equ 35h
NB_PENDING               equ 0FFh   ; return code while a command runs
NB_CANCELLED             equ 0Bh

; The NCB, field by field.
NCB_COMMAND     equ 0
NCB_RETURN      equ 1
NCB_NAME_NUMBER equ 3
NCB_BUFFER      equ 4               ; far pointer
NCB_LENGTH      equ 8
NCB_CALL_NAME   equ 10              ; 16 bytes
NCB_NAME        equ 26              ; 16 bytes
NCB_POST        equ 44              ; far pointer, 0 = none
NCB_ADAPTER     equ 48
NCB_SIZE        equ 64

; AH=3: the machine name from DOS into the caller's 16 bytes at ES:DI.
TransportAddress:
        push ds
        mov dx, di
        push es
        pop ds
        mov ax, 5E00h
        int 21h
        pop ds
        ret

; AH=4: the redirector must answer, and something must be behind INT 5Ch, before we ever raise it.
TransportPresence:
        mov byte [Present], 0
        mov ax, 1100h
        int 2Fh
        test al, al
        jz .absent
        push es
        xor ax, ax
        mov es, ax
        mov ax, [es:NETBIOS_VECTOR * 4]
        or ax, [es:NETBIOS_VECTOR * 4 + 2]
        pop es
        jz .absent
        mov byte [Present], 1
        mov ax, 2
        ret
.absent:
        mov ax, -1
        ret

; AH=8: let the last command finish, give up the name number, cancel the receive and delete the name. A
; receive that is not pending leaves NetBIOS nothing to cancel, which it says; we need not ask first.
TransportShutDown:
        cmp byte [Present], 0
        je .out
        call WaitForCommand
        mov byte [NameNumber], NO_NAME
        call ClearCommand
        mov byte [CommandNcb + NCB_COMMAND], NB_CANCEL
        mov word [CommandNcb + NCB_BUFFER], ReceiveNcb
        mov [CommandNcb + NCB_BUFFER + 2], cs
        call SubmitCommand
        call ClearCommand
        mov byte [CommandNcb + NCB_COMMAND], NB_DELETE_NAME
        call SubmitCommand
.out:
        ret

; AH=9: add the group name. When NetBIOS has it at once we take the number now; otherwise the post routine
; does when the add completes. The first receive follows the name.
TransportStart:
        cmp byte [Present], 0
        je .out
        call WaitForCommand
        call ClearCommand
        mov byte [NameNumber], NO_NAME
        mov byte [CommandNcb + NCB_COMMAND], NB_ADD_GROUP_NAME_NOWAIT
        mov word [CommandNcb + NCB_POST], PostRoutine
        mov [CommandNcb + NCB_POST + 2], cs
        call SubmitCommand
        test al, al
        jnz .out
        cmp byte [CommandNcb + NCB_RETURN], 0
        jne .out
        mov al, [CommandNcb + NCB_NAME_NUMBER]
        mov [NameNumber], al
        mov byte [Repost], 1
.out:
        ret

; AH=0Ah: one Receive Datagram on our name, unless there is no name yet or one is already pending (a control
; block NetBIOS still holds must not be submitted again).
TransportPost:
        cmp byte [Present], 0
        je .out
        cmp byte [NameNumber], NO_NAME
        je .out
        cmp byte [ReceiveNcb + NCB_RETURN], NB_PENDING
        je .out
        push cs
        pop es
        mov di, ReceiveNcb
        mov cx, NCB_SIZE
        xor al, al
        rep stosb
        mov byte [ReceiveNcb + NCB_COMMAND], NB_RECEIVE_DATAGRAM_NOWAIT
        mov al, [NameNumber]
        mov [ReceiveNcb + NCB_NAME_NUMBER], al
        mov word [ReceiveNcb + NCB_BUFFER], ReceiveBuffer
        mov [ReceiveNcb + NCB_BUFFER + 2], cs
        mov word [ReceiveNcb + NCB_LENGTH], NOTICE_SIZE
        mov word [ReceiveNcb + NCB_POST], PostRoutine
        mov [ReceiveNcb + NCB_POST + 2], cs
        mov byte [ReceiveNcb + NCB_RETURN], NB_PENDING
        mov bx, ReceiveNcb
        int NETBIOS_VECTOR
.out:
        ret

; AH=0Bh: send the caller's notice (ES:DI) to the group. It is sent from the caller's memory, so the previous
; send must be over before the command block is refilled. Without a name number NetBIOS refuses it.
TransportSend:
        cmp byte [Present], 0
        je .out
        call WaitForCommand
        push es                         ; the notice's address, for after the block is cleared
        push di
        call ClearCommand
        pop dx
        pop cx
        mov byte [CommandNcb + NCB_COMMAND], NB_SEND_DATAGRAM_NOWAIT
        mov [CommandNcb + NCB_BUFFER], dx
        mov [CommandNcb + NCB_BUFFER + 2], cx
        mov word [CommandNcb + NCB_LENGTH], NOTICE_SIZE
        mov al, [NameNumber]
        mov [CommandNcb + NCB_NAME_NUMBER], al
        push cs
        pop es
        mov si, GroupName
        mov di, CommandNcb + NCB_CALL_NAME
        mov cx, 16
        rep movsb
        call SubmitCommand
.out:
        ret

TransportSpecial:
        ret

; Busy-waits while NetBIOS still holds the command block.
WaitForCommand:
        cmp byte [CommandNcb + NCB_RETURN], NB_PENDING
        je WaitForCommand
        ret

; Zeroes the command block and puts the group name and adapter 0 in it.
ClearCommand:
        push cs
        pop es
        mov di, CommandNcb
        mov cx, NCB_SIZE
        xor al, al
        rep stosb
        mov si, GroupName
        mov di, CommandNcb + NCB_NAME
        mov cx, 16
        rep movsb
        ret

; Hands the command block to NetBIOS; AL = its immediate return code.
SubmitCommand:
        push cs
        pop es
        mov bx, CommandNcb
        mov byte [CommandNcb + NCB_RETURN], NB_PENDING
        int NETBIOS_VECTOR
        ret

; NetBIOS enters here, as an interrupt, with ES:BX = the NCB that completed.
PostRoutine:
        SAVE_INTERRUPTED
        cmp byte [es:bx + NCB_RETURN], NB_CANCELLED
        je .out                         ; our own shut-down
        ENTER_SECOND_STACK
        cmp byte [es:bx + NCB_COMMAND], NB_ADD_GROUP_NAME_NOWAIT
        jne .datagram
        cmp byte [es:bx + NCB_RETURN], 0
        jne .next                       ; no name: the number stays FFh
        mov al, [es:bx + NCB_NAME_NUMBER]
        mov [NameNumber], al
        jmp .next
.datagram:                              ; only a whole notice that arrived intact is filtered
        cmp byte [es:bx + NCB_RETURN], 0
        jne .next
        cmp word [es:bx + NCB_LENGTH], NOTICE_SIZE
        jne .next
        mov si, ReceiveBuffer
        call FilterNotice
.next:
        ; Post the next receive now, or let the call in progress do it when it ends.
        cmp byte [Busy], 0
        je .postNow
        mov byte [Repost], 1
        jmp .leave
.postNow:
        mov ah, 0Ah
        push cs
        call Entry
.leave:
        LEAVE_SECOND_STACK
.out:
        RESTORE_INTERRUPTED
        iret

GroupName   db "QUORVANE", 0, 0, 0, 0, 0, 0, 0, 0
NameNumber  db NO_NAME
Present     db 0
        align 2
CommandNcb  times NCB_SIZE db 0
ReceiveNcb  times NCB_SIZE db 0
ReceiveBuffer times NOTICE_SIZE db 0

        COMMON_DATA
